# The audio burn workers: their texts come with the tests' own resources.
if(TARGET pyrelle_core_tests)
  target_sources(pyrelle_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/audioburn.rc)
endif()
# The audio DVDs the burn tests write, read back by standard tools.
if(TARGET pyrelle_core_tests)
  add_test(NAME pyrelle_audio_readback
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/audio_readback.sh
                   ${SUITE_GTEST_RUN} $<TARGET_FILE:pyrelle_core_tests>
                   ${CMAKE_CURRENT_BINARY_DIR}/audio_readback)
  set_tests_properties(pyrelle_audio_readback PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED audio_fixtures
                       RESOURCE_LOCK pyrelle_core_state
                       ENVIRONMENT AUDIO_FIXTURES=${AUDIO_FIXTURES_DIR})
endif()
