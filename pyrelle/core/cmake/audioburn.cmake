# The audio burn workers: their texts come with the tests' own resources.
if(TARGET pyrelle_core_tests)
  target_sources(pyrelle_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/audioburn.rc)
endif()
