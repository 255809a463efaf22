#pragma once
// One call's progress over several runs: each run's 0 to 100 becomes its
// part of the caller's 0 to 100, so the caller sees the percent rise once.

#include <engine/EngineInterfaces.h>

namespace txengine {

class ProgressSpan : public IEngineProgressEvents2 {
public:
    // caller: the caller's progress object (either face, or NULL).
    explicit ProgressSpan(IUnknown* caller);
    ~ProgressSpan();
    ProgressSpan(const ProgressSpan&) = delete;
    ProgressSpan& operator=(const ProgressSpan&) = delete;

    // The next run covers the caller's percents from..to.
    void part(int from, int to);
    // What a run is given as its progress object; NULL when the caller
    // gave none.
    IUnknown* run() { return m_caller ? static_cast<IEngineProgressEvents2*>(this) : nullptr; }

    // Lives on the caller's stack for the call: no counting.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatus(int statusId) override;
    HRESULT STDMETHODCALLTYPE OnProgress(int percent, BOOL* cancel) override;

private:
    IEngineProgressEvents2* m_caller = nullptr;  // either face: one layout
    int m_from = 0, m_to = 100;
    int m_reported = 0;
};

}  // namespace txengine
