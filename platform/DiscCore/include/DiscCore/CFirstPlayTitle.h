#pragma once
// What a disc plays first: a title of its own kind that holds the title it
// plays (its active object), a video or a slide show.

#include "DiscCore/CTitle.h"

class CFirstPlayTitle : public CTitle {
public:
    explicit CFirstPlayTitle(std::unique_ptr<CTitle> pActive) : m_pActive(std::move(pActive)) {}

    int GetKind() const override { return TITLE_KIND_FIRST_PLAY; }
    // The active object's kind.
    int GetSubKind() const { return m_pActive ? m_pActive->GetKind() : 0; }
    CTitle* GetActiveObject() const { return m_pActive.get(); }
    std::unique_ptr<CTitle> ReleaseActiveObject() { return std::move(m_pActive); }
    DWORD GetDurationFrames() const override { return m_pActive ? m_pActive->GetDurationFrames() : 0; }
    int GetFrameRateCode() const override { return m_pActive ? m_pActive->GetFrameRateCode() : -1; }
    double GetSeconds() const override { return m_pActive ? m_pActive->GetSeconds() : 0; }
    BOOL IsLinked() const override { return !m_pActive || m_pActive->IsLinked(); }
    ULONGLONG EstimateBytes(int nDiscFormat, int nTvSystem, ULONGLONG* pConverted) const override {
        return m_pActive ? m_pActive->EstimateBytes(nDiscFormat, nTvSystem, pConverted) : 0;
    }
    CString GetSourcePath() const override { return m_pActive ? m_pActive->GetSourcePath() : CString(); }

private:
    std::unique_ptr<CTitle> m_pActive;
};
