# The data and MP3 project pages: their tests run over the data-disc road's
# test world, read the templates and texts of PyrelleRes.dll, decode the
# MP3 files of the audio fixtures, and leave their discs and images for the
# read-back with standard tools.
target_link_libraries(pyrelle_core PUBLIC winmm)
if(TARGET pyrelle_projects_tests)
  target_sources(pyrelle_projects_tests PRIVATE ${CMAKE_SOURCE_DIR}/pyrelle/core/tests/DataDiscWorld.cpp)
  add_dependencies(pyrelle_projects_tests suite_skin)
  set_property(TEST pyrelle_projects_tests APPEND PROPERTY FIXTURES_REQUIRED audio_fixtures)
  set_property(TEST pyrelle_projects_tests APPEND PROPERTY ENVIRONMENT AUDIO_FIXTURES=${AUDIO_FIXTURES_DIR})
  add_test(NAME pyrelle_pages_readback
           COMMAND bash ${CMAKE_SOURCE_DIR}/pyrelle/core/tests/data_readback.sh
                   ${SUITE_GTEST_RUN} $<TARGET_FILE:pyrelle_projects_tests>
                   ${CMAKE_CURRENT_BINARY_DIR}/pages_readback "DataPage*:Mp3Page*")
  set_tests_properties(pyrelle_pages_readback PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED audio_fixtures
                       ENVIRONMENT AUDIO_FIXTURES=${AUDIO_FIXTURES_DIR})
  set_tests_properties(pyrelle_pages_readback pyrelle_projects_tests PROPERTIES RESOURCE_LOCK pyrelle_pages_state)
endif()
