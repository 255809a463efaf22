/*
 * Loads strings from the module set by SetPluginTextModule, which must be called first, and
 * formats arguments into them. Both variadic functions go through FormatTextV, since "..." cannot
 * be passed on directly.
 */
#include "PluginTexts.h"

#include <cstdarg>

namespace {
HINSTANCE g_hTextModule = nullptr;

CString FormatTextV(UINT nID, va_list args) {
    CString strFormat;
    if (!LoadPluginText(nID, strFormat)) return CString();
    CString strText;
    strText.FormatV(strFormat, args);
    return strText;
}
}  // namespace

void SetPluginTextModule(HINSTANCE hModule) { g_hTextModule = hModule; }

HINSTANCE GetPluginTextModule() { return g_hTextModule; }

BOOL LoadPluginText(UINT nID, CString& strText) {
    char szText[500];
    if (!g_hTextModule) return FALSE;
    int nLength = ::LoadStringA(g_hTextModule, nID, szText, (int)sizeof szText);
    if (nLength <= 0) return FALSE;
    strText = szText;
    return TRUE;
}

CString FormatPluginText(UINT nID, ...) {
    va_list args;
    va_start(args, nID);
    CString strText = FormatTextV(nID, args);
    va_end(args);
    return strText;
}

// The arguments must match the loaded string's format; the compiler cannot check them.
int PluginMessageBox(UINT nType, UINT nID, ...) {
    va_list args;
    va_start(args, nID);
    CString strText = FormatTextV(nID, args);
    va_end(args);
    return AfxMessageBox(strText, nType);
}
