#pragma once
// The wizard host's own task for one page of a page library (the direct-
// page switch, "/page NAME.dll ID KIND"): it plays the task the page talks
// to and answers the page's messages from the host's project and settings.

#include "TaskCore/TaskCore.h"

class CWizardFrame;

class CDirectPageTask : public CuPageTask {
public:
    explicit CDirectPageTask(CWizardFrame* pFrame);

    long fnSendMessageFromItem(UINT nItemID, UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData) override;
    BOOL fnCanGotoNext() override { return m_bNext; }
    BOOL fnCanGotoPrev() override { return m_bBack; }
    BOOL fnEnableGlobalBtn() override { return m_bGlobal; }
    BOOL fnEnablePrjSettingBtn() override { return m_bSettings; }
    BOOL fnEnableCloseBtn() override { return m_bClose; }
    BOOL fnEnableHelpBtn() override { return m_bHelp; }

private:
    long GetProjectInfo(WPARAM item, void* pData);
    long SetProjectInfo(WPARAM item, LPARAM value, void* pData);

    CWizardFrame* m_pFrame;
    BOOL m_bBack, m_bNext, m_bHelp, m_bGlobal, m_bSettings, m_bClose;
};
