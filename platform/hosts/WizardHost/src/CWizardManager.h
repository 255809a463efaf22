#pragma once
// The wizard host as its task's manager: it answers the task's messages
// from the host's settings, makes folders, and locks, unlocks and refreshes
// the page bar.

#include "HostSettings.h"
#include "TaskCore/CuTaskManager.h"

class CWizardFrame;

class CWizardManager : public CuTaskManager {
public:
    CWizardManager(CWizardFrame* pFrame, HostSettings* pSettings) : m_pFrame(pFrame), m_pSettings(pSettings) {}
    long SendTaskMessage(UINT nTaskID, UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData) override;
    void fnRefreshPageBar() override;
    int fnGetCurrentValue(int nWhich) override;

private:
    long GetValue(WPARAM what, void* pData);
    long SetValue(WPARAM what, void* pData);

    CWizardFrame* m_pFrame;
    HostSettings* m_pSettings;
};
