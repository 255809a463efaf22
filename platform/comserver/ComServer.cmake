# Build helpers for COM servers built on platform/comserver.
include_guard(GLOBAL)

# stdole2.tlb, which a server's type library imports, comes with Wine.
find_path(COMSERVER_STDOLE_DIR stdole2.tlb
          PATHS /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/wine/i386-windows
                /usr/lib32/wine/i386-windows /usr/lib/i386-linux-gnu/wine
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# comserver_add_typelib(<target> <idl file>)
# Compiles the IDL into <name>.tlb in the target's build folder with widl,
# so that the target's resource script can embed it (TYPELIB 1); the folder
# is on the resource compiler's include path.
function(comserver_add_typelib target idl)
  if(NOT SUITE_WIDL)
    message(FATAL_ERROR "widl is needed to build the type library of ${target}")
  endif()
  if(NOT COMSERVER_STDOLE_DIR)
    message(FATAL_ERROR "stdole2.tlb (Wine) is needed to build the type library of ${target}")
  endif()
  get_filename_component(name ${idl} NAME_WE)
  get_filename_component(idl_abs ${idl} ABSOLUTE)
  set(tlb ${CMAKE_CURRENT_BINARY_DIR}/${name}.tlb)
  set(base_dir ${CMAKE_SOURCE_DIR}/platform/comserver/idl)
  add_custom_command(
    OUTPUT ${tlb}
    COMMAND ${SUITE_WIDL} -I${base_dir} -L${COMSERVER_STDOLE_DIR} -t -o ${tlb} ${idl_abs}
    DEPENDS ${idl_abs} ${base_dir}/ComBase.idl
    COMMENT "Type library ${name}.tlb"
    VERBATIM)
  add_custom_target(${target}_typelib DEPENDS ${tlb})
  add_dependencies(${target} ${target}_typelib)
  # The resource script names the .tlb; rebuild it when the .tlb changes.
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  set_property(SOURCE ${ARGN} APPEND PROPERTY OBJECT_DEPENDS ${tlb})
endfunction()
