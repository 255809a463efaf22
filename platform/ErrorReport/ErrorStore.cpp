// The process's last error.  Identifiers are kept in a list that only
// grows (a process meets few of them), so the pointers handed out stay
// valid while another thread sets a new error.

#include "ErrorReport.h"

#include <cstring>
#include <mutex>
#include <new>

namespace {

std::mutex g_lock;
CafErrorInfo g_last = {};
bool g_set = false;

struct KeptGuid {
    GUID id;
    KeptGuid* next;
};
KeptGuid* g_guids = nullptr;  // under g_lock

// The kept copy of id; NULL for NULL or when memory runs out.
const GUID* keep(const GUID* id) {
    if (!id) return nullptr;
    for (KeptGuid* k = g_guids; k; k = k->next)
        if (IsEqualGUID(k->id, *id)) return &k->id;
    KeptGuid* k = new (std::nothrow) KeptGuid{*id, g_guids};
    if (!k) return nullptr;
    g_guids = k;
    return &k->id;
}

}  // namespace

BOOL CafGlobalErrorManager::afSetErrorInfo(const CafErrorInfo* info) {
    if (!info) return FALSE;
    CafErrorInfo copy = *info;  // the caller's record may be our own last error
    std::lock_guard<std::mutex> hold(g_lock);
    copy.pCategory = keep(copy.pCategory);
    copy.pDetail = keep(copy.pDetail);
    g_last = copy;
    g_set = true;
    return TRUE;
}

BOOL CafGlobalErrorManager::afGetErrorInfo(CafErrorInfo* info) {
    if (!info) return FALSE;
    std::lock_guard<std::mutex> hold(g_lock);
    *info = g_set ? g_last : CafErrorInfo{};
    return g_set ? TRUE : FALSE;
}

void CafGlobalErrorManager::afClearErrorInfo() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_last = CafErrorInfo{};
    g_set = false;
}
