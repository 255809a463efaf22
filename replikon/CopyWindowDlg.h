#pragma once
// A stand-alone copy window: the main window's frame with the copy
// controls on it (disc to disc, or image file to disc).  Enter and the Copy
// button run the copy road; the window keeps the chosen drives itself.

#include "CopyChoices.h"
#include "CopyFrameDlg.h"

class CCopyWindowDlg : public CCopyFrameDlg {
    DECLARE_DYNAMIC(CCopyWindowDlg)
public:
    CCopyWindowDlg(UINT nIDTemplate, UINT nIDCaption, CCopyChoices::Kind kind);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

    CCopyChoices m_choices;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DoDataExchange(CDataExchange* pDX) override;

    CCopyChoices::Kind m_kind;
};
