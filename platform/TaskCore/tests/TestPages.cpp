// A page library of the task tests: its page reports what happens to it to
// its task (the test's task records the messages).

#include "TaskCore/TaskCore.h"
#include "TestPageIds.h"

#include "SharedWndData/SharedWndData.h"

namespace {

// Set in DllMain. Templates and accelerators are loaded with this handle because they are
// resources of this library, not of the host program.
HINSTANCE g_hModule = nullptr;

class CTestPage : public CuTaskOptionPage {
public:
    CTestPage(CuPageTask* pTask, UINT nID) : CuTaskOptionPage(pTask, nID), m_hAccel(nullptr), m_bBusy(false) {
        // Page 24 gets the help ID 5024, which the test expects back from WM_HELPHITTEST.
        fnSetHelpID(5000 + nID);
    }

    BOOL fnTaskPageInit(LPCTSTR lpszCaption, CWndDataType* pShared, int nFlag) override {
        // The base goes first because it sets m_pPageParent, which fnInit below needs as the
        // parent.
        if (!CuTaskOptionPage::fnTaskPageInit(lpszCaption, pShared, nFlag)) return FALSE;
        m_hAccel = ::LoadAccelerators(g_hModule, MAKEINTRESOURCE(IDR_TEST_ACCEL));
        return fnInit(g_hModule, IDD_TEST_PAGE, nullptr, m_pPageParent, nFlag, 2.0, 2.0);
    }
    int OnSetActive(int nCommand, void* pData) override {
        // Reported before the base does its work, so the task's record shows the call itself,
        // whatever the base returns.
        fnSendMessageToTask(TEST_MSG_SET_ACTIVE, nCommand, 0, nullptr);
        return CuTaskOptionPage::OnSetActive(nCommand, pData);
    }
    int OnKillActive(void* pData) override {
        fnSendMessageToTask(TEST_MSG_KILL_ACTIVE, 0, 0, nullptr);
        return CuTaskOptionPage::OnKillActive(pData);
    }
    void fnSetMainData(void* pData) override {
        if (pData) fnSendMessageToTask(TEST_MSG_MAIN_DATA, *(int*)pData, 0, nullptr);
    }
    long fnSendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData) override {
        // The busy state is set from outside through this code alone. Other messages go to the
        // base, whose answer to 1039 comes back through fnIsPageBusy below.
        if (nMsg == TEST_PAGE_SET_BUSY) {
            m_bBusy = wParam != 0;
            return 1;
        }
        return CuTaskOptionPage::fnSendMessage(nMsg, wParam, lParam, pData);
    }
    bool fnIsPageBusy(CString& strWhy) override {
        if (m_bBusy) strWhy = "The test page is busy.";
        return m_bBusy;
    }
    int fnRecalcLayout(int nFlag) override {
        // The narrow template below 1024 pixels, as the wizard's pages do.
        CuTaskOptionPage::fnRecalcLayout(nFlag);
        return fnRelayoutByRc(g_hModule, fnGetScreenResolution(nullptr, nullptr) >= 1024 ? IDD_TEST_PAGE : IDD_TEST_PAGE_NARROW,
                              2.0, 2.0);
    }
    BOOL fnToolTipNeedText(NMHDR* pNMHDR) override {
        NMTTDISPINFOA* info = (NMTTDISPINFOA*)pNMHDR;
        // With TTF_IDISHWND the notification's idFrom holds the control's window handle, not its
        // ID, so the ID has to be asked of the window. Without the flag there is no handle and no
        // text.
        const HWND tool = (info->uFlags & TTF_IDISHWND) ? (HWND)pNMHDR->idFrom : nullptr;
        if (tool == nullptr || ::GetDlgCtrlID(tool) != IDC_TEST_EDIT) return FALSE;
        // Copies at most the buffer's size with the closing zero counted in, so a longer text
        // would be cut.
        lstrcpynA(info->szText, "Type a name", sizeof(info->szText));
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override {
        // ESC is taken before the base sees it; a dialog's standard handling turns it into Cancel.
        // The accelerators come next, and the base gets what is left.
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
            fnSendMessageToTask(TEST_MSG_ESCAPE, 0, 0, nullptr);
            return TRUE;
        }
        if (m_hAccel != nullptr && m_hWnd != nullptr && ::TranslateAccelerator(m_hWnd, m_hAccel, pMsg)) return TRUE;
        return CuTaskOptionPage::PreTranslateMessage(pMsg);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // An accelerator arrives as WM_COMMAND with its ID in the low word. The high word, which
        // tells a key from a menu, is not looked at.
        if (LOWORD(wParam) == ID_TEST_ACCEL_CMD) {
            fnSendMessageToTask(TEST_MSG_ACCELERATOR, 0, 0, nullptr);
            return TRUE;
        }
        return CuTaskOptionPage::OnCommand(wParam, lParam);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DEVICECHANGE) {
            fnSendMessageToTask(TEST_MSG_DEVICE_CHANGE, wParam, 0, nullptr);
            return TRUE;
        }
        return CuTaskOptionPage::WindowProc(message, wParam, lParam);
    }

private:
    HACCEL m_hAccel;
    bool m_bBusy;
};

}  // namespace

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_hModule = hInstance;
    return TRUE;
}

// Kind 0 makes no page (as a library that has none of the kind asked).
extern "C" __declspec(dllexport) CuTaskOptionPage* gfnCreateTaskPage(CuPageTask* pTask, UINT nPageID, int* pKind) {
    // A null pKind asks for no particular kind and gets a page.
    if (pKind != nullptr && *pKind == 0) return nullptr;
    // The page belongs to the calling task, which deletes it in fnTaskDeInit before it releases
    // this library.
    return new CTestPage(pTask, nPageID);
}
