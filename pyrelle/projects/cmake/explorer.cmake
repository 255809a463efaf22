# The layout explorer: OLE clipboard and drag and drop, shell icons and
# paths; its tests carry the explorer's texts in their own resources.
target_link_libraries(pyrelle_core PUBLIC shlwapi shell32 ole32 comctl32)
if(TARGET pyrelle_projects_tests)
  target_sources(pyrelle_projects_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/explorer.rc)
  target_include_directories(pyrelle_projects_tests PRIVATE ${CMAKE_SOURCE_DIR}/pyrelle/core/tests)
endif()
# The explorer's benchmark program (pyrelle/projects/tests/bench/explorer_bench.sh).
add_executable(ExplorerBench ${CMAKE_SOURCE_DIR}/pyrelle/projects/tests/bench/ExplorerBench.cpp
               ${CMAKE_SOURCE_DIR}/pyrelle/projects/tests/ExplorerViews.cpp
               ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/explorer.rc
               ${CMAKE_SOURCE_DIR}/platform/res/PyrelleRes/progress.rc)
target_include_directories(ExplorerBench PRIVATE ${CMAKE_SOURCE_DIR}/pyrelle/projects/tests)
target_link_libraries(ExplorerBench PRIVATE pyrelle_core psapi)
set_target_properties(ExplorerBench PROPERTIES WIN32_EXECUTABLE OFF)
# Its driver of the data page's own Add Folder in a running Pyrelle.
add_executable(PageAddBench ${CMAKE_SOURCE_DIR}/pyrelle/projects/tests/bench/PageAddBench.cpp)
target_link_libraries(PageAddBench PRIVATE psapi)
set_target_properties(PageAddBench PROPERTIES WIN32_EXECUTABLE OFF)
