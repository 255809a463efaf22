#pragma once
// The capacity meter: a self-drawn window (class "TXMeterBarCtrl") with a
// horizontal track, a numbered scale under it and a used bar that changes
// its look where it passes the safe and the danger limit.  The ruler bar
// at the bottom of the main window hosts one (RulerBar.h).
//
// Scale flags pick the unit and the disc size; SetScale sets the range,
// the limits and the unit text that belong to them:
//   METER_TIME_SCALE | METER_CD        0..100 min, limits 74 and 80
//   METER_SIZE_SCALE | METER_CD        0..1050 MB, limits 640 and 704
//   METER_SIZE_SCALE | METER_DVD_8CM   0..2000 MB, limit 1460
//   METER_SIZE_SCALE | METER_DVD       0..5000 MB, limit 4700
//   METER_SIZE_SCALE | METER_DVD_DL    0..9000 MB, limits 4700 and 8540,
//                                      with a caption per layer
// (the DVD sizes with METER_TIME_SCALE take the same MB ranges).  A used
// value past the disc's end stretches the scale to a round value beyond it.  With
// METER_SKINNED the meter draws with the skin images of IGNITA\Meter_*;
// when any of them is missing it falls back to plain rectangles.

#include "afx/Afx.h"

#define METER_TIME_SCALE 0x00000001u
#define METER_SIZE_SCALE 0x00000002u
#define METER_CD         0x00000010u
#define METER_DVD_8CM    0x00000020u
#define METER_DVD        0x00000040u
#define METER_DVD_DL     0x00000080u
#define METER_SKINNED    0x10000000u

#define METER_WND_CLASS "TXMeterBarCtrl"

// Where the used bar's three parts lie (x ranges in client pixels; a part
// that is not drawn has count below its index).
struct METER_SPANS {
    int nCount;          // 0 (no bar) to 3
    int left[3];
    int right[3];
};

class CMeterBarCtrl : public CWnd {
public:
    CMeterBarCtrl();
    ~CMeterBarCtrl() override;

    // A visible bordered child of the parent at (x, y), width wide and
    // GetHeight() tall, with the scale flags and nothing used.
    virtual BOOL Create(DWORD dwFlags, int x, int y, int nWidth, CWnd* pParent);
    int GetHeight() const;
    // Places the track inside the width and moves the window to the bottom
    // of its parent, across the parent's width.
    void Layout(int x, int y, int nWidth);

    void SetRange(unsigned a, unsigned b);
    void SetUsed(unsigned nUsed);
    void SetUsed(float fUsed);
    void SetLimits(unsigned a, unsigned b);
    void ShowSafeLimit(BOOL bShow);
    void ShowDangerLimit(BOOL bShow);
    void ShowScale(BOOL bShow);
    void ShowLayerCaptions(BOOL bShow);
    void SetScale(DWORD dwFlags);
    BOOL LoadSkin();
    void FreeSkin();

    // What the meter holds now.
    DWORD GetScale() const { return m_dwFlags; }
    unsigned GetMinimum() const { return m_nMin; }
    unsigned GetMaximum() const { return m_nMax; }
    float GetUsed() const { return m_fUsed; }
    unsigned GetSafeLimit() const { return m_nSafe; }
    unsigned GetDangerLimit() const { return m_nDanger; }
    BOOL IsSkinLoaded() const { return m_bSkinLoaded; }
    BOOL AreLayerCaptionsShown() const { return m_bShowCaptions; }
    const CString& GetUnitText() const { return m_strUnit; }
    const CString& GetLayerCaption(int nLayer) const { return nLayer == 1 ? m_strCaption1 : m_strCaption2; }
    RECT GetTrackRect() const;
    // The used bar as it is drawn now.
    METER_SPANS GetSpans() const;
    // The scale's major and minor step for a first label that is cxLabel
    // pixels wide.
    void GetScaleSteps(int cxLabel, unsigned* pMajor, unsigned* pMinor) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    float Scale() const;
    float PosOf(float value) const;
    void Paint(HDC dc);
    void PaintTrack(HDC dc);
    void PaintScale(HDC dc);
    void PaintScaleTicks(HDC dc);
    void PaintBar(HDC dc);
    void PaintMarker(HDC dc, unsigned value, HBITMAP image, HPEN pen);
    void FillSpan(HDC dc, RECT rc, HBITMAP fill, HBITMAP end, HBRUSH brush, BOOL endsAtLimit, int limitEnd,
                  BOOL useEnd);
    void Repaint();
    void FitRange();
    void MakeFonts();

    enum { kBackground, kTrackLeft, kTrackRight, kTrackMiddle, kSafeMarker, kDangerMarker, kSafeFill, kSafeEnd,
           kMiddleFill, kMiddleEnd, kExceedFill, kExceedEnd, kImageCount };

    BOOL m_bShowSafe;
    BOOL m_bShowDanger;
    BOOL m_bShowScale;
    BOOL m_bShowCaptions;
    BOOL m_bSkinLoaded;
    HBRUSH m_hSafeBrush;
    HBRUSH m_hMiddleBrush;
    HBRUSH m_hExceedBrush;
    HPEN m_hSafePen;
    HPEN m_hDangerPen;
    HFONT m_hScaleFont;
    HFONT m_hCaptionFont;
    DWORD m_dwFlags;
    HBITMAP m_images[kImageCount];
    int m_nTrackHeight;
    CString m_strUnit;
    CString m_strCaption1;
    CString m_strCaption2;
    unsigned m_nMax;
    float m_fUsed;
    unsigned m_nMin;
    unsigned m_nSafe;
    unsigned m_nDanger;
    RECT m_rcWindow;
    int m_nTrackLeft, m_nTrackTop, m_nTrackRight, m_nTrackBottom;
    LOGFONTA m_lfScale;
    LOGFONTA m_lfCaption;
    // The disc's end of the scale; the maximum lies past it while the
    // project is larger than the disc.
    unsigned m_nDiscMax;
};

static_assert(sizeof(LOGFONTA) == 60, "the meter keeps 60-byte font records");
