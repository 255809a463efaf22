# The launcher's page switcher factory is exported from the program by its
# mangled name (what a caller built with the same compiler imports); the
# option keeps it in the program although nothing inside calls it by name.
if(TARGET Pyrelle)
  target_link_options(Pyrelle PRIVATE -Wl,--undefined=__Z24CreateKTRTaskMgrInstancev)
endif()
