# What Pyrelle shares with Replikon (the settings base, file helpers, single
# instance, error info, the product's registry key) is a library of its own
# so that Replikon links it without Pyrelle's core.
file(GLOB PYRELLE_SHARED_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shared/*.cpp)
add_library(pyrelle_shared STATIC ${PYRELLE_SHARED_SOURCES})
target_include_directories(pyrelle_shared PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/shared)
target_link_libraries(pyrelle_shared PUBLIC folderbrowse afx skinctl ktrerror q32Comm q32Cfg advapi32 comdlg32 shell32 ole32)
