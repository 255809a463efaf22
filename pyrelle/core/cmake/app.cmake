# Pyrelle.exe: the application object lives in program/ so that the tests
# link the core without it.  The core's outside libraries are linked here.
target_link_libraries(pyrelle_core PUBLIC pyrelle_shared PyrelleRes_ids devmgr q32Comm q32Cfg Q32VIDEO q32AudCvt
                      AboutPanel q32sn shlwapi version advapi32)

add_executable(Pyrelle WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/program/Pyrelle.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/program/Pyrelle.rc)
target_link_libraries(Pyrelle PRIVATE pyrelle_core)
# ktrSetError is exported by name for the programs that load Pyrelle.
target_link_options(Pyrelle PRIVATE -Wl,--undefined=_ktrSetError)
add_dependencies(Pyrelle PyrelleRes TXDEVMGR)

if(TARGET pyrelle_core_tests)
  # The tests carry a version block like the program's, and start the
  # program itself.
  target_sources(pyrelle_core_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/PyrelleCoreTests.rc)
  add_dependencies(pyrelle_core_tests Pyrelle PyrelleRes)
  # The tests set the maker's shared INI aside and start programs that
  # read it, as Replikon's tests do: never both at once.
  set_tests_properties(pyrelle_core_tests PROPERTIES RESOURCE_LOCK suite_shared_app_data)
endif()

# The start-up benchmark (tests/bench/startup_bench.sh, not run by CTest):
# its launcher and the minimal program it compares Pyrelle with.
add_executable(StartupBench ${CMAKE_CURRENT_SOURCE_DIR}/tests/bench/StartupBench.cpp)
target_link_libraries(StartupBench PRIVATE psapi)
set_target_properties(StartupBench PROPERTIES WIN32_EXECUTABLE OFF)
add_executable(MinimalWindow WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/tests/bench/MinimalWindow.cpp)
