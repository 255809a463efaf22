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

// The message face of a burn page (the page implements it): shows a message
// box with the text, or with the text of a string id, and answers the
// button chosen (IDOK, IDYES...).  type: the buttons (MB_OK, MB_YESNO...);
// caption: the caption's string id; the further numbers pass through to
// the page's message box.  The burn manager shows a notification's message
// through it when the record names one.
struct IXShowMessageStr {
    virtual UINT STDMETHODCALLTYPE _ShowMessageStr(const char* text, UINT type, int caption, int style, int option,
                                                   int reserved) = 0;
    virtual UINT STDMETHODCALLTYPE _ShowMessageID(ULONG id, UINT type, int caption, int style, int option,
                                                  int reserved) = 0;
};

// TRUE when p is NULL, also where p is `this` (members that answer NULL
// when called on a NULL object).
#define BURNMGR_IS_NULL(p) (::burnmgr_detail::IsNull(p))
namespace burnmgr_detail {
inline bool IsNull(const void* p) {
    __asm__("" : "+r"(p));  // the compiler may not assume `this` is set
    return p == nullptr;
}
}  // namespace burnmgr_detail
