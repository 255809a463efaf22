# Result and engine messages.  The tests carry the engine's texts in their
# own resources, and check that every string id the programs load has a text
# in PyrelleRes.dll: the ids are gathered from the sources at build time.
if(TARGET pyrelle_core_tests)
  target_sources(pyrelle_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/engine_texts.rc)
  set(string_ids_script ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/StringIds.cmake)
  file(GLOB_RECURSE string_id_sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/pyrelle/*.cpp ${CMAKE_SOURCE_DIR}/pyrelle/*.h
       ${CMAKE_SOURCE_DIR}/replikon/*.cpp ${CMAKE_SOURCE_DIR}/replikon/*.h
       ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/*.h ${CMAKE_SOURCE_DIR}/platform/engine/include/*.h)
  set(string_ids_file ${CMAKE_CURRENT_BINARY_DIR}/generated/UsedStringIds.inc)
  add_custom_command(
    OUTPUT ${string_ids_file}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${string_ids_file} -P ${string_ids_script}
    DEPENDS ${string_ids_script} ${string_id_sources}
    VERBATIM)
  set_source_files_properties(${string_ids_file} PROPERTIES HEADER_FILE_ONLY TRUE GENERATED TRUE)
  target_sources(pyrelle_core_tests PRIVATE ${string_ids_file})
  target_include_directories(pyrelle_core_tests PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
endif()
