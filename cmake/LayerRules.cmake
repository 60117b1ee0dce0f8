# The layers of the source tree, each a folder, and the folders each may include from or reach in its build.
# Includes and build steps point down only: a front end may use the authors' library, the adventure's reading
# and the core, never the other way round.
set(KWIRP_LAYERS core/language core/scripts core/cycle l10n adventure authoring web console app tools web/studio)
# Each layer's list names only the folders its files really use, its own among them.
set(KWIRP_LAYER_USES_core/language core/language)
set(KWIRP_LAYER_USES_core/scripts core/language core/scripts)
set(KWIRP_LAYER_USES_core/cycle core/language core/scripts core/cycle)
set(KWIRP_LAYER_USES_l10n l10n)
set(KWIRP_LAYER_USES_adventure core/language l10n adventure)
set(KWIRP_LAYER_USES_authoring core/language core/scripts core/cycle l10n adventure authoring)
# authoring: the pages' policy, which kwirp-check's report pages share.
set(KWIRP_LAYER_USES_web core/language core/scripts core/cycle l10n adventure authoring web)
set(KWIRP_LAYER_USES_console core/language core/cycle adventure console)
set(KWIRP_LAYER_USES_app l10n console app)
set(KWIRP_LAYER_USES_tools core/scripts l10n adventure authoring web tools)
# The authors' studio, a front end in the browser over the authors' library: its build runs the tools'
# reader of the window's form, for the window's lists.
set(KWIRP_LAYER_USES_web/studio core/language core/scripts core/cycle l10n adventure authoring web tools
    web/studio)
# Files of a layer not below it that a layer's build reads as data: the tools carry the window's form, to
# read the very lists the window shows (never its code).
set(KWIRP_LAYER_READS_tools console/Unit1.ui)
# The layers that build without any toolkit, for the desktop and for WebAssembly: no Qt header in them.
set(KWIRP_TOOLKIT_FREE_LAYERS core/language core/scripts core/cycle l10n adventure authoring web web/studio)
