# The data-disc road: its texts come with the tests' own resources.
if(TARGET pyrelle_core_tests)
  target_sources(pyrelle_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/data.rc
                                           ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/explorer.rc)
endif()
# What the burn tests write, read back by standard tools.
if(TARGET pyrelle_core_tests)
  add_test(NAME pyrelle_data_readback
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/data_readback.sh
                   ${SUITE_GTEST_RUN} $<TARGET_FILE:pyrelle_core_tests>
                   ${CMAKE_CURRENT_BINARY_DIR}/data_readback)
  # Both runs of the test program change settings of the one Wine prefix
  # (the screen saver, the application's profile): never at the same time.
  # (Appended: the core tests hold the shared application data's lock as well.)
  set_property(TEST pyrelle_data_readback pyrelle_core_tests APPEND PROPERTY RESOURCE_LOCK pyrelle_core_state)
  set_tests_properties(pyrelle_data_readback PROPERTIES TIMEOUT 600)
endif()
