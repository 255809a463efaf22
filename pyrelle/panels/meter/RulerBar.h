#pragma once
// The ruler bar: the control bar at the bottom of the main window that
// hosts the capacity meter (MeterBarCtrl.h).  The main frame creates it
// with CreateBar and docks it at the bottom; the project pages reach it
// through their UpdateRuler* forwarders (XMyClientDialog.h).
//
// It always spans the frame's client width; its height is the requested
// height, but never less than the meter needs.

#include "MeterBarCtrl.h"

class CRulerBar : public CControlBar {
    DECLARE_DYNAMIC(CRulerBar)
public:
    CRulerBar();
    ~CRulerBar() override;

    // Creates the bar over the frame's client area and the skinned meter
    // inside it (data CD scale, limits and scale shown); FALSE when either
    // window cannot be made.
    BOOL CreateBar(CFrameWnd* pFrame);

    void SetUsedSize(unsigned nMegabytes) { m_meter.SetUsed(nMegabytes); }
    void SetUsedTime(float fMinutes) { m_meter.SetUsed(fMinutes); }
    void SetScale(DWORD dwFlags) { m_meter.SetScale(dwFlags); }
    CMeterBarCtrl& GetMeter() { return m_meter; }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    CMeterBarCtrl m_meter;
    int m_nRequestedWidth;
    int m_nRequestedHeight;
};

// The bar's control id: the "no id" of a 16-bit control id.
#define RULER_BAR_ID 0xFFFF
