#pragma once
// The disc-usage bar of a burn page: how much of the disc the project takes
// and how long it plays.  A self-drawn child window: the track is the
// disc's available size, the used part fills it from the left (green up to
// nine tenths, amber to the end, red past it, the part that does not fit
// drawn beyond a mark at the disc's end), and a line of text tells used and
// available size and the playing time.
//
// Units: sizes in megabytes of 1048576 bytes, time in minutes.

#include "afx/CWnd.h"

// What the bar shows (GetState).
#define DISC_USAGE_EMPTY 0    // nothing used
#define DISC_USAGE_NORMAL 1   // used up to nine tenths of the disc
#define DISC_USAGE_FULL 2     // above nine tenths, fits
#define DISC_USAGE_OVER 3     // more than the disc holds
#define DISC_USAGE_NO_DISC 4  // no available size known

class CDiscUsage : public CWnd {
    DECLARE_DYNAMIC(CDiscUsage)
public:
    CDiscUsage();
    ~CDiscUsage() override;

    // A child of the parent with the control id over the rectangle (parent
    // client coordinates); nShow 1 shows it at once.
    BOOL fnCreate(CWnd* pParent, UINT nID, const RECT& rect, int nShow);
    // The disc's available size in MB (0: none known).
    void fnSetAvailableSize(float fAvailableMB);
    // The project's size in MB and playing time in minutes; nRedraw 1 draws
    // the bar again at once.
    void fnSetUseSizeTime(float fUsedMB, float fMinutes, int nRedraw);

    float GetAvailableSize() const { return m_fAvailable; }
    float GetUsedSize() const { return m_fUsed; }
    float GetMinutes() const { return m_fMinutes; }
    int GetState() const;
    // The text line as drawn.
    CString GetText() const;
    // Where the track, the used part and the disc's end lie (client x).
    void GetBarParts(RECT* pTrack, int* pUsedRight, int* pDiscEnd) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint(HDC dc);
    float m_fAvailable;
    float m_fUsed;
    float m_fMinutes;
};
