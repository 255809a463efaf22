# Workers, progress and speeds: the engine's interfaces and the system
# libraries they call.
target_link_libraries(pyrelle_core PUBLIC engine_headers ole32 uuid winmm)
target_link_libraries(pyrelle_core PUBLIC skinctl)
target_include_directories(pyrelle_core PUBLIC ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes)
# The tests carry the progress templates and texts in their own resources.
if(TARGET pyrelle_core_tests)
  target_sources(pyrelle_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/progress.rc)
endif()
target_link_libraries(pyrelle_core PUBLIC devmgr)
