/*
 * Stands between a caller's progress object and several runs, scaling each run's percent into the
 * range set by part() and passing statuses on unchanged. part() has to be called before each run,
 * while m_reported carries over from run to run and keeps the percent from falling back.
 */
#include "ProgressSpan.h"

namespace txengine {

ProgressSpan::ProgressSpan(IUnknown* caller) {
    if (!caller) return;
    void* face = nullptr;
    // Tries the newer interface first. The reference a successful query adds is the one the
    // destructor releases.
    if (FAILED(caller->QueryInterface(IID_IEngineProgressEvents2, &face)) &&
        FAILED(caller->QueryInterface(IID_IEngineProgressEvents, &face)))
        face = nullptr;
    m_caller = static_cast<IEngineProgressEvents2*>(face);
}

ProgressSpan::~ProgressSpan() {
    if (m_caller) m_caller->Release();
}

void ProgressSpan::part(int from, int to) {
    m_from = from;
    m_to = to;
}

HRESULT STDMETHODCALLTYPE ProgressSpan::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IEngineProgressEvents2) ||
        IsEqualIID(riid, IID_IEngineProgressEvents)) {
        *ppv = static_cast<IEngineProgressEvents2*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE ProgressSpan::OnStatus(int statusId) {
    return m_caller ? m_caller->OnStatus(statusId) : S_OK;
}

HRESULT STDMETHODCALLTYPE ProgressSpan::OnProgress(int percent, BOOL* cancel) {
    // Set before the early returns, so a run never reads an unset flag when nothing is passed on.
    if (cancel) *cancel = FALSE;
    if (!m_caller) return S_OK;
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    // With part(50, 100), a run's 40 becomes 50 + 50 * 40 / 100 = 70. The clamp above keeps the
    // result between from and to.
    int overall = m_from + (m_to - m_from) * percent / 100;
    // Only a rise goes on; the caller's cancel is asked with every one.
    if (overall <= m_reported) return S_OK;
    m_reported = overall;
    BOOL stop = FALSE;
    HRESULT hr = m_caller->OnProgress(overall, &stop);
    if (cancel) *cancel = stop;
    return hr;
}

}  // namespace txengine
