# The layers of the source tree, each a folder, and the folders each may include from. Includes point down
# only: a front end may use the authors' library and the core, never the other way round.
set(KWIRP_LAYERS core/language core/scripts core/cycle l10n authoring web console app tools)
set(KWIRP_LAYER_USES_core/language core/language)
set(KWIRP_LAYER_USES_core/scripts core/language core/scripts)
set(KWIRP_LAYER_USES_core/cycle core/language core/scripts core/cycle)
set(KWIRP_LAYER_USES_l10n l10n)
set(KWIRP_LAYER_USES_authoring core/language core/scripts core/cycle l10n authoring)
set(KWIRP_LAYER_USES_web core/language core/scripts core/cycle l10n authoring web)
set(KWIRP_LAYER_USES_console core/language core/scripts core/cycle l10n authoring console)
set(KWIRP_LAYER_USES_app core/language core/scripts core/cycle l10n authoring console app)
set(KWIRP_LAYER_USES_tools core/language core/scripts core/cycle l10n authoring web tools)
# The layers that build without any toolkit, for the desktop and for WebAssembly: no Qt header in them.
set(KWIRP_TOOLKIT_FREE_LAYERS core/language core/scripts core/cycle l10n authoring web)
# The authors' studio, a front end in the browser over the authors' library: its build runs the tools'
# reader of the window's form, for the window's lists.
list(APPEND KWIRP_LAYERS web/studio)
set(KWIRP_LAYER_USES_web/studio ${KWIRP_LAYER_USES_tools} web/studio)
list(APPEND KWIRP_TOOLKIT_FREE_LAYERS web/studio)
# Files of a layer not below it that a layer's build reads as data: the tools carry the window's form, to
# read the very lists the window shows (never its code).
set(KWIRP_LAYER_READS_tools console/Unit1.ui)
