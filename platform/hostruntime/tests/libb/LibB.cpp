// Test library B of the host run time: the class library's state seen from
// a library, a modeless page driven by the host's message loop, message
// boxes, and A's run-time classes.

#include "HostTestLibs.h"

#include "skinctl/SkinCtl.h"

namespace {
// Gives the host a page and a wizard to drive from outside and records what reaches them. The page
// counts keys, commands and mouse messages into m_log, which its Log copies out together with the
// tip text. The wizard's pages write into their sheet's m_strLog, so one string holds the events
// of all three in order. A script loses one character at each activation, and the press it posts
// can lead to the next activation. Modeless objects live on the heap from their create call to
// their destroy call, while LibB_RunWizard keeps its sheet on the stack.
AFX_EXTENSION_MODULE g_module = {};

// A child page of the host's window.  The host's loop hands it every
// message for it or its controls first (PreTranslateMessage): ESC is taken
// here instead of closing the page, the page's accelerators become
// commands, and mouse messages go to the tool tip.
class CLibBPage : public CDialog {
public:
    // m_log() value-initialises the struct, so its counters start at zero although LibBPageLog has
    // no constructor.
    CLibBPage() : m_hAccel(nullptr), m_log() {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Names this library's own resource module, so the table is found without a search of the
        // chain.
        m_hAccel = ::LoadAccelerators(g_module.hResource, MAKEINTRESOURCE(IDR_LIBB_ACCEL));
        m_tip.Create(this);
        m_tip.AddTool(GetDlgItem(IDC_LIBB_BUTTON), IDS_LIBB_TIP);
        m_tip.Activate(TRUE);
        return TRUE;
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) {
            // Counted and relayed but not consumed: the message goes on below, so the controls
            // still get their clicks.
            ++m_log.nRelayedMouse;
            m_tip.RelayEvent(pMsg);
        }
        // Has to stand before the base call, where dialog key handling would turn ESC into
        // IDCANCEL.
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
            ++m_log.nEscapes;
            return TRUE;
        }
        // A hit sends WM_COMMAND to this window before the call returns, so OnCommand has already
        // counted it by then.
        if (m_hAccel != nullptr && ::TranslateAccelerator(m_hWnd, m_hAccel, pMsg))
            return TRUE;
        return CDialog::PreTranslateMessage(pMsg);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Compares the low word only, so an accelerator and a control with this id count alike.
        if (LOWORD(wParam) == ID_LIBB_RUN) {
            ++m_log.nRunCommands;
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    LibBPageLog Log()
    {
        LibBPageLog log = m_log;
        // Zeroed first, so strTip is empty if GetText writes nothing.
        char text[80] = {};
        m_tip.GetText(text, GetDlgItem(IDC_LIBB_BUTTON));
        log.strTip = text;
        return log;
    }

private:
    HACCEL m_hAccel;
    CToolTipCtrl m_tip;
    LibBPageLog m_log;
};
// The wizard: pages that log their notifications into the sheet's log and
// follow its script.
class CLibBWizard;

// Keeps a plain pointer to the wizard that holds it as a member. The overrides are defined after
// CLibBWizard because they call into it and need the complete type.
class CLibBWizardPage : public CPropertyPage {
public:
    CLibBWizardPage(UINT nIDTemplate, int nNumber, CLibBWizard* pWizard)
        : CPropertyPage(nIDTemplate), m_nNumber(nNumber), m_pWizard(pWizard) {}

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnWizardFinish() override;
    BOOL OnQueryCancel() override;
    void OnReset() override;

protected:
    int m_nNumber;
    CLibBWizard* m_pWizard;
};

// The second page carries the skinned controls.
class CLibBOptionsPage : public CLibBWizardPage {
public:
    using CLibBWizardPage::CLibBWizardPage;
    BOOL OnInitDialog() override
    {
        CLibBWizardPage::OnInitDialog();
        // The template has already made the controls; each member is attached to its window first,
        // and its fnInit follows.
        m_group.SubclassDlgItem(IDC_LIBB_GROUP, this);
        m_group.fnInit(0);
        m_check.SubclassDlgItem(IDC_LIBB_CHECK, this);
        m_check.fnInit();
        m_note.SubclassDlgItem(IDC_LIBB_NOTE, this);
        m_note.fnInit(0);
        m_button.SubclassDlgItem(IDC_LIBB_SKINBUTTON, this);
        m_button.fnInit(0);
        return TRUE;
    }

private:
    CuGroupBox m_group;
    CuCheckBox m_check;
    CuStaticEx m_note;
    CuButtonEx m_button;
};

// Holds its pages as members, so they live as long as the sheet. The constructor hands them this
// before the sheet is complete, which works because they only store it there.
class CLibBWizard : public CPropertySheet {
public:
    explicit CLibBWizard(CWnd* pParent, LPCTSTR lpszScript)
        : CPropertySheet(IDS_LIBB_WIZARD_TITLE, pParent), m_strScript(lpszScript),
          m_name(IDD_LIBB_WIZARD1, 1, this), m_options(IDD_LIBB_WIZARD2, 2, this), m_ready(IDD_LIBB_WIZARD3, 3, this)
    {
        AddPage(&m_name);
        AddPage(&m_options);
        AddPage(&m_ready);
        SetWizardMode();
        // Set in the constructor because the flags are read when the sheet's window is made.
        m_psh.dwFlags |= PSH_HASHELP;
    }

    void Log(LPCTSTR lpszEvent)
    {
        // Puts the separator between events only: "init" and then "set 1" gives "init, set 1".
        if (!m_strLog.IsEmpty())
            m_strLog += ", ";
        m_strLog += lpszEvent;
    }

    // The next scripted press, posted so that it runs from the loop.
    void PressNextScripted(CPropertyPage* pPage)
    {
        if (m_strScript.IsEmpty())
            return;
        const TCHAR action = m_strScript[0];
        // Taken off before the press is posted, so an activation uses exactly one character: with
        // "NF" the first page presses Next and leaves "F" for the second.
        m_strScript = m_strScript.Mid(1);
        // PSBTN_BACK is 0, so "no button" has to be negative. An unknown character is used up and
        // presses nothing.
        int nButton = -1;
        switch (action) {
        case 'N': nButton = PSBTN_NEXT; break;
        case 'B': nButton = PSBTN_BACK; break;
        case 'F': nButton = PSBTN_FINISH; break;
        case 'C': nButton = PSBTN_CANCEL; break;
        case 'H': nButton = PSBTN_HELP; break;
        case 'E': {
            // The key as the user types it, into the page's first control.
            HWND hFocus = ::GetNextDlgTabItem(pPage->m_hWnd, nullptr, FALSE);
            ::PostMessage(hFocus != nullptr ? hFocus : pPage->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        }
        }
        if (nButton >= 0)
            PostMessage(PSM_PRESSBUTTON, nButton, 0);
    }

    CString m_strLog;

protected:
    BOOL OnInitDialog() override
    {
        BOOL bResult = CPropertySheet::OnInitDialog();
        Log("init");
        return bResult;
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Help ends here and does not reach the base class. Next is only noted and passed on,
        // since the page still has to turn.
        if (LOWORD(wParam) == IDHELP) {
            Log("help");
            return TRUE;
        }
        if (LOWORD(wParam) == ID_WIZNEXT)
            Log("next");
        return CPropertySheet::OnCommand(wParam, lParam);
    }

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam)
    {
        // Windows uses the low four bits of the command itself, so they are masked off: 0xF063
        // still compares equal to SC_CLOSE, 0xF060.
        if ((nID & 0xFFF0) == SC_CLOSE)
            Log("sysclose");
        CPropertySheet::OnSysCommand(nID, lParam);
    }
    DECLARE_MESSAGE_MAP()

private:
    // What is left of the script; PressNextScripted takes from its front.
    CString m_strScript;
    CLibBWizardPage m_name;
    CLibBOptionsPage m_options;
    CLibBWizardPage m_ready;
};

BEGIN_MESSAGE_MAP(CLibBWizard, CPropertySheet)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

BOOL CLibBWizardPage::OnSetActive()
{
    CString event;
    event.Format("set %d", m_nNumber);
    m_pWizard->Log(event);
    // The first page has nothing to go back to and the third finishes instead of going on; page 2
    // falls through both tests and gets Back and Next.
    DWORD buttons = m_nNumber == 1 ? PSWIZB_NEXT : m_nNumber == 3 ? PSWIZB_BACK | PSWIZB_FINISH : PSWIZB_BACK | PSWIZB_NEXT;
    m_pWizard->SetWizardButtons(buttons);
    m_pWizard->PressNextScripted(this);
    return CPropertyPage::OnSetActive();
}

BOOL CLibBWizardPage::OnKillActive()
{
    CString event;
    event.Format("kill %d", m_nNumber);
    m_pWizard->Log(event);
    return CPropertyPage::OnKillActive();
}

BOOL CLibBWizardPage::OnWizardFinish()
{
    m_pWizard->Log("finish");
    // TRUE lets the sheet close; FALSE would keep it open.
    return TRUE;
}

BOOL CLibBWizardPage::OnQueryCancel()
{
    m_pWizard->Log("querycancel");
    // Allows the cancel, after which the sheet resets its pages and "reset" follows in the log.
    return TRUE;
}

void CLibBWizardPage::OnReset() { m_pWizard->Log("reset"); }
}  // namespace

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_module, hInstance))
            return FALSE;
        new CDynLinkLibrary(g_module);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_module);
    }
    return TRUE;
}

LibBState LibB_GetState()
{
    CWnd* pMain = AfxGetMainWnd();
    // GetSafeHwnd accepts a null pointer, so a missing main window shows up as a null hMainWnd.
    return LibBState{pMain->GetSafeHwnd(), AfxGetAppName(), AfxGetInstanceHandle()};
}

// RUNTIME_CLASS refers to the class data exported by A. A video item passes this test too, as its
// class derives from CTestPlayItem; a plain play item fails the next one.
BOOL LibB_IsPlayItem(const CObject* pObject) { return pObject->IsKindOf(RUNTIME_CLASS(CTestPlayItem)); }
BOOL LibB_IsVideoItem(const CObject* pObject) { return pObject->IsKindOf(RUNTIME_CLASS(CTestVideoItem)); }

int LibB_Ask(LPCTSTR lpszText) { return AfxMessageBox(lpszText, MB_YESNO | MB_ICONQUESTION); }

HINSTANCE LibB_Instance() { return g_module.hModule; }

CDialog* LibB_CreatePage(CWnd* pParent)
{
    CLibBPage* pPage = new CLibBPage;
    // Without a window only the C++ object is left to free, and null tells the caller so.
    if (!pPage->Create(IDD_LIBB_PAGE, pParent)) {
        delete pPage;
        return nullptr;
    }
    pPage->ShowWindow(SW_SHOW);
    return pPage;
}

// The cast is unchecked: pPage must come from LibB_CreatePage.
LibBPageLog LibB_PageLog(CDialog* pPage) { return static_cast<CLibBPage*>(pPage)->Log(); }

void LibB_DestroyPage(CDialog* pPage)
{
    // The window goes first, while the object that handles its last messages still exists. The
    // caller's pointer is invalid afterwards.
    pPage->DestroyWindow();
    delete pPage;
}

CPropertySheet* LibB_CreateWizard(CWnd* pParent)
{
    CLibBWizard* pSheet = new CLibBWizard(pParent, "");
    if (!pSheet->Create(pParent)) {
        delete pSheet;
        return nullptr;
    }
    return pSheet;
}

INT_PTR LibB_RunWizard(CWnd* pParent, LPCTSTR lpszScript, CString& strLog)
{
    CLibBWizard sheet(pParent, lpszScript);
    INT_PTR result = sheet.DoModal();
    // Copied once the modal loop has ended, when the log is complete, and before the sheet goes
    // out of scope.
    strLog = sheet.m_strLog;
    return result;
}

CString LibB_WizardLog(CPropertySheet* pSheet) { return static_cast<CLibBWizard*>(pSheet)->m_strLog; }

void LibB_LockSheetFromPage(CPropertySheet* pSheet)
{
    // Reaches the sheet through the active page's parent window, as page code would. The sheet
    // must already be created and have an active page.
    CWnd* pSheetWnd = pSheet->GetActivePage()->GetParent();
    pSheetWnd->GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    // FALSE asks for the window's own copy of the system menu, which may be changed; TRUE would
    // put the default menu back.
    pSheetWnd->GetSystemMenu(FALSE)->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

void LibB_DestroyWizard(CPropertySheet* pSheet)
{
    pSheet->DestroyWindow();
    delete pSheet;
}
