// Test library B of the host run time: the class library's state seen from
// a library, a modeless page driven by the host's message loop, message
// boxes, and A's run-time classes.

#include "HostTestLibs.h"

namespace {
AFX_EXTENSION_MODULE g_module = {};

// A child page of the host's window.  The host's loop hands it every
// message for it or its controls first (PreTranslateMessage): ESC is taken
// here instead of closing the page, the page's accelerators become
// commands, and mouse messages go to the tool tip.
class CLibBPage : public CDialog {
public:
    CLibBPage() : m_hAccel(nullptr), m_log() {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_hAccel = ::LoadAccelerators(g_module.hResource, MAKEINTRESOURCE(IDR_LIBB_ACCEL));
        m_tip.Create(this);
        m_tip.AddTool(GetDlgItem(IDC_LIBB_BUTTON), IDS_LIBB_TIP);
        m_tip.Activate(TRUE);
        return TRUE;
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) {
            ++m_log.nRelayedMouse;
            m_tip.RelayEvent(pMsg);
        }
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
            ++m_log.nEscapes;
            return TRUE;
        }
        if (m_hAccel != nullptr && ::TranslateAccelerator(m_hWnd, m_hAccel, pMsg))
            return TRUE;
        return CDialog::PreTranslateMessage(pMsg);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == ID_LIBB_RUN) {
            ++m_log.nRunCommands;
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    LibBPageLog Log()
    {
        LibBPageLog log = m_log;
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
    return LibBState{pMain->GetSafeHwnd(), AfxGetAppName(), AfxGetInstanceHandle()};
}

BOOL LibB_IsPlayItem(const CObject* pObject) { return pObject->IsKindOf(RUNTIME_CLASS(CTestPlayItem)); }
BOOL LibB_IsVideoItem(const CObject* pObject) { return pObject->IsKindOf(RUNTIME_CLASS(CTestVideoItem)); }

int LibB_Ask(LPCTSTR lpszText) { return AfxMessageBox(lpszText, MB_YESNO | MB_ICONQUESTION); }

HINSTANCE LibB_Instance() { return g_module.hModule; }

CDialog* LibB_CreatePage(CWnd* pParent)
{
    CLibBPage* pPage = new CLibBPage;
    if (!pPage->Create(IDD_LIBB_PAGE, pParent)) {
        delete pPage;
        return nullptr;
    }
    pPage->ShowWindow(SW_SHOW);
    return pPage;
}

LibBPageLog LibB_PageLog(CDialog* pPage) { return static_cast<CLibBPage*>(pPage)->Log(); }

void LibB_DestroyPage(CDialog* pPage)
{
    pPage->DestroyWindow();
    delete pPage;
}
