// The task library of the host's tests: three pages from the task tests'
// page libraries, and a log of what the host asked of the task.

#include <string>

#include "SharedWndData/SharedWndData.h"
#include "TaskCore/TaskCore.h"

namespace {

std::string g_log;

void note(const std::string& what) {
    if (!g_log.empty()) g_log += ';';
    g_log += what;
}

class CTestTask : public CuPageTask {
public:
    BOOL fnTaskInit(CuTaskManager* pManager, UINT nTaskID, void* pData) override {
        if (!CuPageTask::fnTaskInit(pManager, nTaskID, pData)) return FALSE;
        m_strCaption = "Test task";
        int kind = 1;
        fnNewTaskPage("TaskTestPagesA.dll", 21, &kind);
        fnNewTaskPage("TaskTestPagesMissing.dll", 22, &kind);
        fnNewTaskPage("TaskTestPagesB.dll", 23, &kind);
        fnNewTaskPage("TaskTestPagesA.dll", 24, &kind);
        note("init");
        return TRUE;
    }
    void fnTaskDeInit() override {
        note("deinit");
        CuPageTask::fnTaskDeInit();
    }
    long fnSendMessage(UINT nMsg, WPARAM wParam, LPARAM lParam, void*) override {
        note("host " + std::to_string(nMsg) + (nMsg == 1052 || nMsg == 1053 ? " " + std::to_string(wParam) : ""));
        // The task runs Open itself (as the wizard's task runs its File
        // commands), not Save or Save As.
        if (nMsg == 1052 && wParam == 16005 && lParam != 0) *(BYTE*)lParam = 1;
        return 1;
    }
    long fnSendMessageFromItem(UINT nItemID, UINT nMsg, WPARAM wParam, LPARAM, void*) override {
        note("page " + std::to_string(nItemID) + " " + std::to_string(nMsg) + " " + std::to_string(wParam));
        return 1;
    }
    LPCTSTR fnGetPageCaption(CuTaskOptionPage* pPage) override {
        static const char* names[] = {"Titles", "Menus", "Preview", "Burn"};
        const UINT id = pPage ? pPage->fnGetPageID() : 0;
        return id >= 21 && id <= 24 ? names[id - 21] : "";
    }
    int fnGotoNextPageBegin() override {
        note("next begin");
        return 1;
    }
    int fnGotoNextPageEnd() override {
        note("next end");
        return 1;
    }
    int fnGotoPrevPageBegin() override {
        note("back begin");
        return 1;
    }
    int fnGotoPrevPageEnd() override {
        note("back end");
        return 1;
    }
    BOOL fnTaskCanDeinit() override { return m_bMayEnd; }

    BOOL m_bMayEnd = TRUE;
};

CTestTask* g_task = nullptr;

}  // namespace

extern "C" __declspec(dllexport) CuPageTask* gfnCreateTask() { return g_task = new CTestTask; }

// The log since the last call, emptied.
extern "C" __declspec(dllexport) const char* WizardTestTask_TakeLog() {
    static std::string taken;
    taken = g_log;
    g_log.clear();
    return taken.c_str();
}

// Whether the task lets the host end it now.
extern "C" __declspec(dllexport) void WizardTestTask_MayEnd(BOOL bMayEnd) {
    if (g_task) g_task->m_bMayEnd = bMayEnd;
}
