/*
 * Puts a CCopyChoices on the shared frame and lets it do the copy work. OnInitDialog attaches it
 * to the window and its drive fields before Init. After that it sees messages and keys first, and
 * the frame gets what it declines.
 */
#include "CopyWindowDlg.h"

IMPLEMENT_DYNAMIC(CCopyWindowDlg, CCopyFrameDlg)

CCopyWindowDlg::CCopyWindowDlg(UINT nIDTemplate, UINT nIDCaption, CCopyChoices::Kind kind)
    : CCopyFrameDlg(nIDTemplate, nIDCaption), m_kind(kind)
{
}

BOOL CCopyWindowDlg::OnInitDialog()
{
    CCopyFrameDlg::OnInitDialog();
    m_choices.Attach(this, m_kind, &m_nTargetDrive, &m_nSourceDrive);
    m_choices.Init();
    CenterWindow();
    return FALSE;
}

BOOL CCopyWindowDlg::PreTranslateMessage(MSG* pMsg)
{
    if (m_choices.m_pHost && m_choices.PreTranslate(pMsg))
        return TRUE;
    return CCopyFrameDlg::PreTranslateMessage(pMsg);
}

void CCopyWindowDlg::OnOK()
{
    m_choices.OnCopy();
}

BOOL CCopyWindowDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    // Messages arrive before OnInitDialog has attached the choices, hence the m_pHost test.
    if (m_choices.m_pHost && m_choices.OnMessage(message, wParam, lParam, &result)) {
        if (pResult)
            *pResult = result;
        return TRUE;
    }
    return CCopyFrameDlg::OnWndMsg(message, wParam, lParam, pResult);
}

void CCopyWindowDlg::DoDataExchange(CDataExchange* pDX)
{
    m_choices.Exchange(pDX);
}
