#pragma once
// What both layouts of the engine-client classes build on.

#include <windows.h>
#include <cstddef>
#include <vector>

#include <afx/CString.h>
#include <burnmanager/BurnManagerCodes.h>
#include <engine/EngineInterfaces.h>

// The engine's disc layout folder and image builder, as the data sources
// hand them out (slots 8, 9 and 11 of the folder add a folder, a file and a
// folder of the hard disk with everything in it).
typedef ILayoutFolder ILdvdFileFolder;
typedef IEngineDiscImageBase ILdvdBuildUdfImage2;

// The message face of a burn page; the burn manager passes it through.
struct IXShowMessageStr;

// TRUE when p is NULL, also where p is `this` (members that answer NULL
// when called on a NULL object).
#define BURNMGR_IS_NULL(p) (::burnmgr_detail::IsNull(p))
namespace burnmgr_detail {
inline bool IsNull(const void* p) {
    __asm__("" : "+r"(p));  // the compiler may not assume `this` is set
    return p == nullptr;
}
}  // namespace burnmgr_detail
