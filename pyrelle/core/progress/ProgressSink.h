#pragma once
// Progress scopes.  A CProgressSink is opened (usually on the stack) for a
// piece of work of a number of steps; scopes nest, and the overall percent
// shown by the progress window is computed over the whole chain.  A scope is
// also the recording engine's progress callback: its second face goes to the
// engine's write and erase calls, turns the engine's percent into steps of
// the scope and hands the user's cancel request back to the engine.
//
// The chain (innermost and outermost scope, bound window, cancel copy,
// highest percent posted) is process-wide; one chain runs at a time.

#include <windows.h>

#include "engine/EngineInterfaces.h"

class CBurnProgressDlg;

class CProgressSink {
public:
    CProgressSink(CBurnProgressDlg* window, int total, BOOL cancellable);
    virtual ~CProgressSink();

    // Engine callbacks, also reachable through both faces; both return 0.
    virtual HRESULT OnStatus(int statusId);
    virtual HRESULT OnProgress(int percent, BOOL* cancel);

    // The faces handed to the engine (the second one to write and erase).
    IEngineProgressEvents* GetProgressEvents() { return &m_face1; }
    IEngineProgressEvents2* GetProgressEvents2() { return &m_face2; }
    // IUnknown and IEngineProgressEvents give the first face,
    // IEngineProgressEvents2 the second.
    HRESULT QueryInterface(REFIID iid, void** out);

    // done > 0 sets the steps done, -1 adds one; posts the overall percent.
    // Returns the user's cancel request when this scope may be cancelled.
    BOOL Step(int done);
    void SetPhase(int statusId, int passes);
    int GetPercent() const;
    BOOL GetCancelFlag();
    void SetDVD(BOOL dvd) { m_bDVD = dvd; }
    BOOL IsCancellable() const { return m_bCancellable; }

    // Window operations of the chain; each does nothing without a window.
    void ShowProgressWindow(BOOL show);
    void HideProgressWindow();
    void SendResult(HRESULT hr);
    void SetStatusText(const char* text);

private:
    CProgressSink(const CProgressSink&) = delete;
    CProgressSink& operator=(const CProgressSink&) = delete;

    template <class I>
    struct Face : public I {
        CProgressSink* owner;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override { return owner->QueryInterface(iid, out); }
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE OnStatus(int statusId) override { return owner->OnStatus(statusId); }
        HRESULT STDMETHODCALLTYPE OnProgress(int percent, BOOL* cancel) override {
            return owner->OnProgress(percent, cancel);
        }
    };

    int StepsForPercent(int percent);

    Face<IEngineProgressEvents> m_face1;
    Face<IEngineProgressEvents2> m_face2;

public:
    BOOL m_bCancellable;
    CProgressSink* m_pOuter;
    CProgressSink* m_pInner;
    int m_nDepth;
    int m_nDone;
    int m_nTotal;
    int m_nPhaseStatus;
    int m_nPasses;
    int m_nPassOffset;
    BOOL m_bWrapped;
    BOOL m_bAdvance;
    BOOL m_bDVD;
};

// The progress window the chain is bound to, when it is a live window.
CBurnProgressDlg* gfnGetProgressWindow();

// Posts the chain's overall percent (code 5), never lower than before in
// this chain; starts the window at the chain's first post.
void gfnPostOverallProgress();
