/*
 * Passes what a running job reports on to the window callback and the recorder manager, both held
 * as plain pointers that are neither counted nor released here, so they must outlive the job;
 * calls meant for a null one are skipped.
 */
#pragma once
// A job's host over one layout's callback and recorder manager.  Included
// by LayoutMembers.inl after the layout's header.

template <class Recorders>
class LayoutHost : public burnmgr::JobHost {
public:
    LayoutHost(ICallBack* callback, Recorders* recorders) : m_callback(callback), m_recorders(recorders) {}
    void Post(UINT code, long value) override {
        if (m_callback) m_callback->PostResult(BURN_WM_PROGRESS, code, value);
    }
    bool Percent(long percent) override {
        long cancel = 0;
        if (m_callback) m_callback->Progress(percent, &cancel);
        // The stop counts whether this report raised the flag or the callback was aborted before
        // it.
        return cancel != 0 || Aborted();
    }
    bool Aborted() override { return m_callback && m_callback->IsAbort() != 0; }
    void SetState(bool burning, bool erasing) override {
        if (!m_recorders) return;
        m_recorders->SetIsBurning(burning ? 1 : 0);
        m_recorders->SetIsErasing(erasing ? 1 : 0);
    }
    void SetActualSpeed(long kbps) override {
        if (m_recorders) m_recorders->SetActualRecordSpeed(kbps);
    }

private:
    ICallBack* m_callback;
    Recorders* m_recorders;
};
