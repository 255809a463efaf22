#pragma once
// The frame Replikon's top-level copy windows share: the skin background
// the window is sized to, the program icon, a system menu without Size and
// Maximize, the settings button (also key F6) and the close button, tool
// tips, and the drives the window works with.  Esc closes nothing; the
// close button and the close box end the window.

#include "afx/Afx.h"
#include "skinctl/CuButtonEx.h"
#include "skinctl/CuToolTip.h"

class CCopyFrameDlg : public CDialog {
    DECLARE_DYNAMIC(CCopyFrameDlg)
public:
    CCopyFrameDlg(UINT nIDTemplate, UINT nIDCaption);
    ~CCopyFrameDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter starts the window's copy (none in the bare frame); Esc does
    // nothing.
    void OnOK() override;
    void OnCancel() override;

    // Opens the target-size dialog.
    void OpenTargetSize();

    // Drive letter, 0 for the image file, 49 for a folder, -1 for none.
    int m_nTargetDrive;
    int m_nSourceDrive;

protected:
    // The client size the frame was laid out for (the background's size,
    // or the template's without it).
    SIZE m_clientSize;
    HBITMAP m_hBackground;
    HICON m_hIcon;
    HICON m_hSmallIcon;
    CuToolTip m_toolTip;
    CuButtonEx m_settingsButton;
    UINT m_nIDCaption;

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnClose();
    afx_msg void OnCloseButton();
    afx_msg void OnSettings();

    DECLARE_MESSAGE_MAP()
};
