# The source browser's browsing window.
target_link_libraries(pyrelle_core PUBLIC ShellBrowse)
