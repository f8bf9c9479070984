# The game's modules, bottom to top, each with the modules it may reach: the one list
# the build (a library per module, linked as listed here) and the layer check
# (tools/check_layers.cmake, an include only as listed here) both read.
set(KAL_MODULES backdrops setup table menu)
set(KAL_MODULE_USES_backdrops "")
set(KAL_MODULE_USES_setup backdrops)
set(KAL_MODULE_USES_table setup backdrops)
set(KAL_MODULE_USES_menu setup backdrops)
