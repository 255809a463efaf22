/*
 * Decides whether a path may be added by looking up its last extension in a list filled through
 * AddExt or AddList.
 */
#include "ExtFilter.h"

#include <mbstring.h>

CExtFilter::CExtFilter(int mode) : m_nMode(mode) { m_exts.SetSize(0, 4); }

CExtFilter::~CExtFilter() { m_exts.RemoveAll(); }

HRESULT CExtFilter::AddExt(const char* ext) {
    if (!ext) return E_INVALIDARG;
    try {
        m_exts.Add(ext);
    } catch (CException* e) {
        // An MFC exception caught by pointer has to be freed with Delete.
        e->Delete();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

void CExtFilter::AddList(const void* extensions) {
    const auto* list = static_cast<const CStringArray*>(extensions);
    if (!list) return;
    for (INT_PTR i = 0; i < list->GetSize(); ++i) AddExt(list->GetAt(i));
}

int CExtFilter::Match(const char* path) const {
    if (!path || !*path) return 0;
    if (m_exts.GetSize() == 0) return m_nMode ? 1 : 0;
    // The extension of the file-name part only: a dot in a folder name is
    // no extension.
    const unsigned char* name = reinterpret_cast<const unsigned char*>(path);
    // The multi-byte search matters because the second byte of a double-byte character can equal a
    // backslash.
    const unsigned char* slash = _mbsrchr(name, '\\');
    if (slash) name = slash + 1;
    const unsigned char* dot = _mbsrchr(name, '.');
    if (!dot) return 0;
    // Mode 0 refuses listed extensions too; with another mode "a.tar.gz" is looked up as ".gz".
    for (INT_PTR i = 0; i < m_exts.GetSize(); ++i)
        if (_mbsicmp(dot, reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(m_exts[i]))) == 0)
            return m_nMode ? 1 : 0;
    return 0;
}
