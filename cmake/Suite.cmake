# Helpers shared by every module of the suite.

# Every binary lands in one folder, so that programs find their DLLs and
# resource libraries beside them, as they do when installed.
set(SUITE_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${SUITE_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${SUITE_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# The video DVDs the setup test dvd_fixtures makes (platform/ShrinkEngine),
# for every module whose tests read them, whichever is configured first.
set(DVD_FIXTURES_DIR ${CMAKE_BINARY_DIR}/dvd-fixtures)

# suite_add_test(<name> SOURCES <files...> [LIBS <targets...>] [MAIN <target>])
# Builds one test program for a module and registers it with CTest; CTest
# runs it under Wine through ${SUITE_GTEST_RUN}, which fails it unless it
# exits with 0 after running every test it announced (a crash, or an end
# before GoogleTest's summary, fails it whatever Wine's exit code).  The
# program links testkit_main (GoogleTest's main with COM and the UI seams set
# up) unless MAIN names another.  Scripts that run a test program themselves
# run it through ${SUITE_GTEST_RUN} too.
function(suite_add_test name)
  cmake_parse_arguments(T "" "MAIN;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT T_MAIN)
    set(T_MAIN testkit_main)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testkit ${T_MAIN} gmock gtest)
  set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE OFF)
  add_test(NAME ${name} COMMAND ${SUITE_GTEST_RUN} $<TARGET_FILE:${name}> --gtest_color=no)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()

# suite_register_com_server(<target>)
# Marks a DLL target as a COM server that the tools register in the Wine
# prefix (regsvr32) before tests run and before the programs start.
function(suite_register_com_server target)
  set_property(GLOBAL APPEND PROPERTY SUITE_COM_SERVERS "$<TARGET_FILE:${target}>")
endfunction()

function(suite_write_com_server_list)
  get_property(servers GLOBAL PROPERTY SUITE_COM_SERVERS)
  string(REPLACE ";" "\n" content "${servers}")
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/com-servers.txt CONTENT "${content}\n")
endfunction()

# suite_add_ordinal_imports(<name> <dll target> <def file>)
# The INTERFACE target <name> that callers link to import <dll target> by
# ordinal: an import library made by dlltool from <def file> (whose exports
# carry NONAME, so nothing is imported by name), and the suite's shared
# include folder.
function(suite_add_ordinal_imports name dll def)
  find_program(SUITE_DLLTOOL NAMES ${TOOLCHAIN_PREFIX}-dlltool i686-w64-mingw32-dlltool REQUIRED)
  get_target_property(dll_name ${dll} OUTPUT_NAME)
  set(lib ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/lib${dll_name}.ordinal.a)
  add_custom_command(
      OUTPUT ${lib}
      COMMAND ${SUITE_DLLTOOL} --input-def ${def} --dllname ${dll_name}.dll --output-lib ${lib}
      DEPENDS ${def}
      COMMENT "Import library of ${dll_name} by ordinal")
  add_custom_target(${name}_ordinal_lib DEPENDS ${lib} ${dll})
  add_library(${name} INTERFACE)
  add_dependencies(${name} ${name}_ordinal_lib)
  target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(${name} INTERFACE ${lib})
endfunction()

# The host run time: the class library, SkinCtl and q32Comm as DLLs
# (afx.dll, SkinCtl.dll, q32Comm.dll; targets afx_dll, skinctl_dll and
# q32Comm_dll), for the host programs and the libraries they load, which pass
# CStrings, string arrays, windows, resources and errors to each other.  One
# copy of each per process: one class-library state (application, main
# window, resource chain, message-box seam, handle maps), one string heap and
# one q32Comm error store.  Pyrelle, Replikon and their engines keep the
# static libraries (afx, skinctl, q32Comm).
#
# suite_host_runtime(<target>)
# Makes <target> (a host program, a library a host loads, or a test of them)
# a module of the host run time: it links afx_dll, skinctl_dll and
# q32Comm_dll, and the GCC run time as the DLLs that every such module
# shares (libgcc_s_dw2-1, libstdc++-6, libwinpthread-1, copied beside the
# binaries), so that a C++ exception thrown in one module passes through the
# frames of another (a DDV failure thrown by the class library through a
# page's DoDataExchange).  A module linked with the static GCC run time
# cannot unwind another module's frames.
function(suite_host_runtime target)
  suite_shared_gcc_runtime(${target})
  target_link_libraries(${target} PRIVATE afx_dll skinctl_dll q32Comm_dll)
endfunction()

# suite_shared_gcc_runtime(<target>): only the GCC run time as DLLs (the
# host run time's own DLLs use it).
function(suite_shared_gcc_runtime target)
  # The suite links the GCC run time statically (add_link_options at the top);
  # these modules drop that for the shared one.
  get_target_property(options ${target} LINK_OPTIONS)
  if(options)
    list(REMOVE_ITEM options -static -static-libgcc -static-libstdc++)
    set_property(TARGET ${target} PROPERTY LINK_OPTIONS ${options})
  endif()
  target_link_options(${target} PRIVATE -shared-libgcc)
  if(NOT TARGET suite_gcc_runtime_dlls)
    set(dlls)
    foreach(name libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT EXISTS "${path}")
        message(FATAL_ERROR "The GCC run-time DLL ${name} was not found")
      endif()
      get_filename_component(path ${path} REALPATH)
      list(APPEND dlls ${path})
    endforeach()
    add_custom_target(suite_gcc_runtime_dlls ALL
                      COMMAND ${CMAKE_COMMAND} -E make_directory ${SUITE_BIN_DIR}
                      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dlls} ${SUITE_BIN_DIR}
                      COMMENT "GCC run-time DLLs of the host run time")
  endif()
  add_dependencies(${target} suite_gcc_runtime_dlls)
endfunction()

# suite_list_exports(<dll target>)
# Has the linker write the DLL's export list beside the import libraries
# (<lib folder>/<output name>.exports.def), for suite_delay_load.
function(suite_list_exports dll)
  get_target_property(dll_name ${dll} OUTPUT_NAME)
  if(NOT dll_name)
    set(dll_name ${dll})
  endif()
  target_link_options(${dll} PRIVATE -Wl,--output-def,${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${dll_name}.exports.def)
endfunction()

# suite_delay_load(<target> <object library> DLLS <dll name>... BOUND <dll name>...
#                  [ARCHIVES <static library target>...] [DEPENDS <dll target>...])
# Makes the DLLs named under DLLS load at the first call <target> makes into
# them instead of at load time.  <target> is built from <object library>
# (and the ARCHIVES it links); for every function those call that a DLL of
# DLLS exports, and that no DLL of BOUND (those bound at load time) exports
# too, a stub under the function's name joins <target>
# (cmake/DelayStubs.cmake).  A stub asks SuiteDelayLoad(imports, slot), which
# <target> provides (burnpanel/src/DelayLoad.cpp), for the function at its
# first call.  Each DLL's folder calls suite_list_exports.  Functions only:
# data cannot wait for a first call.
function(suite_delay_load target objects)
  cmake_parse_arguments(D "" "" "DLLS;BOUND;ARCHIVES;DEPENDS" ${ARGN})
  set(libdir ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_delay_stubs.c)
  set(pairs "")
  set(bound "")
  set(inputs $<TARGET_OBJECTS:${objects}>)
  foreach(dll IN LISTS D_DLLS)
    list(APPEND pairs "${dll}.dll=${libdir}/${dll}.exports.def")
  endforeach()
  foreach(dll IN LISTS D_BOUND)
    list(APPEND bound "${libdir}/${dll}.exports.def")
  endforeach()
  foreach(archive IN LISTS D_ARCHIVES)
    list(APPEND inputs $<TARGET_FILE:${archive}>)
  endforeach()
  add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} "-DOBJECTS=${inputs}" "-DDLLS=${pairs}" "-DBOUND=${bound}" -DNM=${CMAKE_NM}
              -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/DelayStubs.cmake
      DEPENDS ${inputs} ${D_ARCHIVES} ${PROJECT_SOURCE_DIR}/cmake/DelayStubs.cmake ${D_DEPENDS}
      VERBATIM
      COMMENT "Delay-load stubs of ${target}")
  target_sources(${target} PRIVATE ${out})
endfunction()
