# Device list, device helpers, recorder combo boxes and media names: TXDEVMGR
# by ordinal, the engine, and TXDEVMGR's reader of the ISO 9660 volume
# descriptor for the used-size fallback.
target_link_libraries(pyrelle_core PUBLIC devmgr devmgr_core engine_headers ole32 uuid gdi32)
# The shared library (media names) names its texts by the resource ids; it
# is defined in shared.cmake, so its link is added once this folder is read.
cmake_language(DEFER CALL target_link_libraries pyrelle_shared PUBLIC PyrelleRes_ids)
if(TARGET pyrelle_core_tests)
  # The tests carry the texts of the recorder lists and media names, and run
  # over the engine's virtual recorders.
  target_sources(pyrelle_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/media.rc)
  add_dependencies(pyrelle_core_tests TxEngine TXDEVMGR)
endif()
