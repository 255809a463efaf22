# The information and option dialogs and the disc copy page: their texts
# and templates come from PyrelleRes (ids in panels_info_ids.h), the copy
# itself from CopyEngine.dll by ordinal.
target_link_libraries(pyrelle_core PUBLIC PyrelleRes_ids skinctl CopyEngine_import)
# The folder browser asks CopyEngine's ordinal 7 through the one header
# both sides share.
target_include_directories(pyrelle_shared PUBLIC ${PROJECT_SOURCE_DIR}/include)
if(TARGET pyrelle_panels_tests)
  # The copy page's template and the drive menus until the resource library
  # has them; CopyEngine.dll beside the tests.
  target_sources(pyrelle_panels_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests/CopyPanelTest.rc)
  add_dependencies(pyrelle_panels_tests CopyEngine)
endif()
