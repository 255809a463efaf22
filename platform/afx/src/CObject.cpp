// Run-time classes and the registry of creatable classes.

#include "afx/CObject.h"
#include "afx/CArchive.h"
#include <mutex>
#include <string.h>
#include <vector>

namespace {
// A static inside a function is built on first use, so a class that registers during another
// file's static initialization finds both the lock and the list ready.
std::mutex& ClassRegistryLock() {
    static std::mutex m;
    return m;
}
std::vector<const CRuntimeClass*>& ClassRegistry() {
    static std::vector<const CRuntimeClass*> v;
    return v;
}
}  // namespace

// The root of the class chain: its null base ends the walk in IsDerivedFrom, and without a factory
// CreateObject gives null. Schema 0xFFFF marks a class that is not serializable.
const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != nullptr ? (*m_pfnCreateObject)() : nullptr;
}

// The walk starts at this class, so a class counts as derived from itself. Descriptors are
// compared by address, not by name.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass)
        if (p == pBaseClass) return TRUE;
    return FALSE;
}

// Searches in order of registration, so of two classes with the same name the first registered
// wins.
const CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) {
    std::lock_guard<std::mutex> lock(ClassRegistryLock());
    for (const CRuntimeClass* p : ClassRegistry())
        if (strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
    return nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* pNewClass) {
    std::lock_guard<std::mutex> lock(ClassRegistryLock());
    ClassRegistry().push_back(pNewClass);
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

void CObject::Serialize(CArchive&) {}

void CObject::Dump(CDumpContext& dc) const {
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << (const void*)this << "\n";
}

CDumpContext afxDump;

CDumpContext& CDumpContext::operator<<(LPCTSTR psz) {
    if (psz != nullptr) ::OutputDebugString(psz);
    return *this;
}
CDumpContext& CDumpContext::operator<<(int n) { return *this << (long)n; }
CDumpContext& CDumpContext::operator<<(UINT n) { return *this << (DWORD)n; }
CDumpContext& CDumpContext::operator<<(long n) {
    // A long has 32 bits on Windows, so the longest text is -2147483648: eleven characters and the
    // terminator.
    char buf[32];
    wsprintf(buf, "%ld", n);
    return *this << buf;
}
CDumpContext& CDumpContext::operator<<(DWORD n) {
    char buf[32];
    wsprintf(buf, "%lu", n);
    return *this << buf;
}
CDumpContext& CDumpContext::operator<<(const void* p) {
    char buf[32];
    wsprintf(buf, "$%p", p);
    return *this << buf;
}
