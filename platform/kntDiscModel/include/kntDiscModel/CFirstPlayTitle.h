#pragma once
// What a disc plays first (kind 4003): it wraps the title it plays, its
// active object, a video, an image sequence or a slide show.  Its sub-kind
// is the kind of group the active object belongs to and its state whether
// it holds one: sub-kind 3 a video, 4 a picture title (image sequence or
// slide show); state 2 holds an active object, 0 holds none.

#include "kntMediaModel/CGenericTitle.h"

#define FIRST_PLAY_SUBKIND_NONE 0
#define FIRST_PLAY_SUBKIND_VIDEO 3
#define FIRST_PLAY_SUBKIND_PICTURES 4
#define FIRST_PLAY_STATE_EMPTY 0
#define FIRST_PLAY_STATE_ACTIVE 2

class CFirstPlayTitle : public CGenericTitle {
public:
    explicit CFirstPlayTitle(std::unique_ptr<CGenericTitle> pActive);

    int GetKind() const override { return TITLE_KIND_FIRST_PLAY; }
    int GetSubKind() const;
    int GetState() const { return m_pActive ? FIRST_PLAY_STATE_ACTIVE : FIRST_PLAY_STATE_EMPTY; }
    CGenericTitle* GetActiveObject() const { return m_pActive.get(); }
    std::unique_ptr<CGenericTitle> ReleaseActiveObject() { return std::move(m_pActive); }

    CString GetSourcePath() const override { return m_pActive ? m_pActive->GetSourcePath() : CString(); }
    BOOL IsLinked() const override { return !m_pActive || m_pActive->IsLinked(); }
    BOOL IsValid(int nReserved) const override { return !m_pActive || m_pActive->IsValid(nReserved); }
    DWORD GetDurationFrames() const override { return m_pActive ? m_pActive->GetDurationFrames() : 0; }
    int GetFrameRateCode() const override { return m_pActive ? m_pActive->GetFrameRateCode() : -1; }
    const GUID* GetGUID() const override { return m_pActive ? m_pActive->GetGUID() : nullptr; }
    ULONGLONG EstimateBytes(int nDiscFormat, int nTvSystem, ULONGLONG* pConverted) const override {
        return m_pActive ? m_pActive->EstimateBytes(nDiscFormat, nTvSystem, pConverted) : 0;
    }
    BOOL IsCompliant(int nDiscFormat, int nTvSystem) const override {
        return !m_pActive || m_pActive->IsCompliant(nDiscFormat, nTvSystem);
    }
    const BITMAPINFOHEADER* GetThumbnail(int nChapter, int* pRotation) override {
        return m_pActive ? m_pActive->GetThumbnail(nChapter, pRotation) : nullptr;
    }

private:
    std::unique_ptr<CGenericTitle> m_pActive;
};
