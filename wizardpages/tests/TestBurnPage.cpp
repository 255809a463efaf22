// A page library for the tests of the burn-page base: its page is the base
// with a template of the base's controls (wide and narrow), a build kind
// and a Run button that starts a run.

#include "TestBurnPageIds.h"
#include "WizardBurnPages/WizardBurnPages.h"
#include "WizardBurnPagesIds.h"

namespace {

HINSTANCE g_hModule = nullptr;

UINT templateForScreen() {
    return CuOptionPage::fnGetScreenResolution(nullptr, nullptr) >= 1024 ? IDD_TEST_BURN_PAGE : IDD_TEST_BURN_PAGE_NARROW;
}

class CTestBurnPage : public CuBurningDBBase {
public:
    CTestBurnPage(CuPageTask* pTask, UINT nID) : CuBurningDBBase(pTask, nID) {}

    BOOL fnTaskPageInit(LPCTSTR lpszCaption, CWndDataType* pShared, int nFlag) override {
        if (!CuBurningDBBase::fnTaskPageInit(lpszCaption ? lpszCaption : "Burn", pShared, nFlag)) return FALSE;
        m_strCaption = "Write the disc";
        return fnInit(g_hModule, templateForScreen(), nullptr, m_pPageParent, nFlag, 2.0, 2.0);
    }
    int fnRecalcLayout(int nFlag) override {
        CuBurningDBBase::fnRecalcLayout(nFlag);
        return fnRelayoutByRc(g_hModule, templateForScreen(), 2.0, 2.0);
    }
    void UpdateBuildType() override { m_nBuildKind = BURNTHREAD_BUILD_DISC; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == IDC_WBP_RUN_B && HIWORD(wParam) == BN_CLICKED) {
            _priUpdateWorkingFolder();
            OnRunBtn_Base();
            return TRUE;
        }
        return CuBurningDBBase::OnCommand(wParam, lParam);
    }
};

}  // namespace

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_hModule = hInstance;
    return TRUE;
}

// Kind 0 makes no page.
extern "C" __declspec(dllexport) CuTaskOptionPage* gfnCreateTaskPage(CuPageTask* pTask, UINT nPageID, int* pKind) {
    if (pKind != nullptr && *pKind == 0) return nullptr;
    return new CTestBurnPage(pTask, nPageID);
}
