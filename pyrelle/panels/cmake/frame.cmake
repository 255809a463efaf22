# The panel tests read their dialogs and texts from the resource library
# and draw with the skin images beside them.
if(TARGET pyrelle_panels_tests)
  add_dependencies(pyrelle_panels_tests suite_skin)
endif()
