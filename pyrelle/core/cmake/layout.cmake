# The data-disc road: its texts come with the tests' own resources.
if(TARGET pyrelle_core_tests)
  target_sources(pyrelle_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/data.rc)
endif()
