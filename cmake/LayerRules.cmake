# The layers of the source tree, each a folder, and the folders each may include from. Includes point down
# only: a front end may use the authors' library, the adventure's reading and the core, never the other way
# round.
set(KWIRP_LAYERS core/language core/scripts core/cycle l10n adventure authoring web console app tools)
# Each layer's list names only the folders its files really include from, its own among them.
set(KWIRP_LAYER_USES_core/language core/language)
set(KWIRP_LAYER_USES_core/scripts core/language core/scripts)
set(KWIRP_LAYER_USES_core/cycle core/language core/scripts core/cycle)
set(KWIRP_LAYER_USES_l10n l10n)
set(KWIRP_LAYER_USES_adventure core/language l10n adventure)
set(KWIRP_LAYER_USES_authoring core/language core/scripts core/cycle l10n adventure authoring)
# authoring: for the studio's engine (web/studio), until it is a layer of its own.
set(KWIRP_LAYER_USES_web core/language core/scripts core/cycle l10n adventure authoring web)
set(KWIRP_LAYER_USES_console core/language core/cycle adventure console)
set(KWIRP_LAYER_USES_app l10n console app)
set(KWIRP_LAYER_USES_tools core/scripts l10n adventure authoring web tools)
# The layers that build without any toolkit, for the desktop and for WebAssembly: no Qt header in them.
set(KWIRP_TOOLKIT_FREE_LAYERS core/language core/scripts core/cycle l10n adventure authoring web)
