# The information and option dialogs and the disc copy page: their texts
# and templates come from PyrelleRes (ids in panels_info_ids.h), the copy
# itself from CopyEngine.dll by ordinal.
target_link_libraries(pyrelle_core PUBLIC PyrelleRes_ids skinctl CopyEngine_import)
# The folder browser asks CopyEngine's ordinal 7 through the one header
# both sides share.
target_include_directories(pyrelle_shared PUBLIC ${PROJECT_SOURCE_DIR}/include)
