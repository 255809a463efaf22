// The notification records the authoring face posts, and their count.
#include <burnthread/BurnThread.h>

#include <engine/BurnEngineInterfaces.h>

#include <cstring>
#include <new>

namespace {
// Raised by NewRecord and lowered by gfnFreeCBNotify, so it returns to 0 when the posted records
// have all been freed.
volatile LONG g_nRecords = 0;
}

namespace btcore {

// The caller owns the record and must release it with gfnFreeCBNotify, since a plain delete would
// leave the count too high. Returns null when memory runs out.
_cbnotify_tag* NewRecord(int kind, long value) {
    _cbnotify_tag* record = new (std::nothrow) _cbnotify_tag;
    if (!record) return nullptr;
    memset(record, 0, sizeof *record);
    record->nKind = kind;
    record->lValue = value;
    // Kinds 3 and 10 carry a text: the record keeps its own copy.
    if ((kind == BURN_NOTIFY_STATUS || kind == BURN_NOTIFY_NOTE) && value) {
        // A text longer than szText is cut, and the copy is still terminated.
        lstrcpynA(record->szText, reinterpret_cast<const char*>(value), sizeof record->szText);
        // The message is handled later, when the caller's string may be gone, so lValue must point
        // into the record itself.
        record->lValue = (long)record->szText;
    }
    InterlockedIncrement(&g_nRecords);
    return record;
}

}  // namespace btcore

void gfnFreeCBNotify(void* record) {
    if (!record) return;
    delete static_cast<_cbnotify_tag*>(record);
    InterlockedDecrement(&g_nRecords);
}

LONG gfnGetCBNotifyLiveCount() { return InterlockedCompareExchange(&g_nRecords, 0, 0); }

// ------------------------------------------------------ CBurnEngineCallBack

CBurnEngineCallBack::CBurnEngineCallBack() : m_nAbort(0), m_nLastPercent(-1), m_hWnd(NULL) {}

long STDMETHODCALLTYPE CBurnEngineCallBack::Progress(long percent, long* cancel) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    // Posts only when the percent changes, so a repeated value does not flood the window's queue.
    if (InterlockedExchange(&m_nLastPercent, percent) != percent) PostResult(BURNTHREAD_WM_PROGRESS, BURN_NOTIFY_PROGRESS, percent);
    if (cancel) *cancel = IsAbort() ? 1 : 0;
    return S_OK;
}

long STDMETHODCALLTYPE CBurnEngineCallBack::Function(long status) {
    PostResult(BURNTHREAD_WM_PROGRESS, BURN_NOTIFY_MESSAGE, status);
    return S_OK;
}

void STDMETHODCALLTYPE CBurnEngineCallBack::SetTargetWindow(HWND window) { m_hWnd = window; }

void STDMETHODCALLTYPE CBurnEngineCallBack::PostResult(UINT message, int kind, long value) {
    if (!m_hWnd) return;
    _cbnotify_tag* record = btcore::NewRecord(kind, value);
    if (!record) return;
    // A posted record belongs to the receiving window, which has to free it; if posting fails,
    // nobody else would, so it is freed here.
    if (!PostMessageA(m_hWnd, message, (WPARAM)kind, (LPARAM)record)) gfnFreeCBNotify(record);
}

// The pointer travels as a long and is copied only for the status and note kinds, so kind must be
// one of those two.
void CBurnEngineCallBack::PostText(int kind, const char* text) {
    PostResult(BURNTHREAD_WM_PROGRESS, kind, (long)text);
}

void STDMETHODCALLTYPE CBurnEngineCallBack::Reset() {
    InterlockedExchange(&m_nAbort, 0);
    // No real percent equals -1, so the first report of the next job is posted even if it is 0.
    InterlockedExchange(&m_nLastPercent, -1);
}

void STDMETHODCALLTYPE CBurnEngineCallBack::SetUserAbort(int abort) { InterlockedExchange(&m_nAbort, abort); }

int STDMETHODCALLTYPE CBurnEngineCallBack::IsAbort() { return (int)InterlockedCompareExchange(&m_nAbort, 0, 0); }
