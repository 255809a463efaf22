#pragma once
// The resource chain of library modules.  Strings, dialog templates, menus,
// accelerators, icons and bitmaps are looked up in the resource module
// (AfxSetResourceHandle), then in every library that joined the chain, in
// the order they joined (system libraries after the others), then in the
// program.  There is one chain per copy of the class library: a host program
// and the libraries it loads share afx.dll and so one chain, in which a
// library finds the host's texts and the host the library's templates.
//
// How a library joins (in its DllMain):
//
//     static AFX_EXTENSION_MODULE g_module = {};
//     BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
//         if (reason == DLL_PROCESS_ATTACH) {
//             if (!AfxInitExtensionModule(g_module, hInstance)) return FALSE;
//             // A library whose texts and templates live in a resource
//             // library sets g_module.hResource to it here (LoadLibraryEx
//             // with LOAD_LIBRARY_AS_DATAFILE, by full path beside the
//             // library).
//             new CDynLinkLibrary(g_module);
//         } else if (reason == DLL_PROCESS_DETACH) {
//             AfxTermExtensionModule(g_module);  // leaves the chain
//         }
//         return TRUE;
//     }
//
// A library that must not be searched before the others (a library of
// shared texts, say) joins with CDynLinkLibrary(g_module, TRUE).

#include "afx/CCmdTarget.h"

struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
};

// Records the module (call from DllMain on process attach).
BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
// Removes the module's entries from the chain (process detach).
void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

class CDynLinkLibrary : public CCmdTarget {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    ~CDynLinkLibrary() override;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
};
