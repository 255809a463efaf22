# The data-disc road: its texts come with the tests' own resources.
if(TARGET pyrelle_core_tests)
  target_sources(pyrelle_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/data.rc)
endif()
# What the burn tests write, read back by standard tools.
if(TARGET pyrelle_core_tests)
  add_test(NAME pyrelle_data_readback
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/data_readback.sh
                   ${CMAKE_BINARY_DIR}/wine-exec.sh $<TARGET_FILE:pyrelle_core_tests>
                   ${CMAKE_CURRENT_BINARY_DIR}/data_readback)
  set_tests_properties(pyrelle_data_readback PROPERTIES TIMEOUT 600)
endif()
