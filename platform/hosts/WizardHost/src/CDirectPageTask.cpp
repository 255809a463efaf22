// The wizard host's task of one page.

#include "CDirectPageTask.h"

#include "CWizardFrame.h"
#include "HostMessages.h"
#include "WizardBurnPages/WizardPageMessages.h"
#include "q32Comm.h"

#include <algorithm>

// Plays the task for a single page by answering the page's messages from the frame's project and
// settings. Button messages change one of six flags and then make the frame refresh its bar, which
// reads those flags back through the fnCan and fnEnable overrides. Requests about the project go
// to GetProjectInfo and SetProjectInfo, and a few messages are passed on to the manager. The
// buttons start enabled, and the frame must outlive this object because just a pointer to it is
// kept.
CDirectPageTask::CDirectPageTask(CWizardFrame* pFrame)
    : m_pFrame(pFrame), m_bBack(TRUE), m_bNext(TRUE), m_bHelp(TRUE), m_bGlobal(TRUE), m_bSettings(TRUE), m_bClose(TRUE) {}

long CDirectPageTask::fnSendMessageFromItem(UINT, UINT nMsg, WPARAM wParam, LPARAM lParam, void* pData) {
    // The command bar: each button on (1022...) or off (1032...).
    BOOL* const flags[] = {&m_bBack, &m_bNext, &m_bHelp, &m_bGlobal, &m_bSettings, &m_bClose};
    // Both id blocks must be consecutive and in the order of flags, because the distance from the
    // block's first id is the index: 1023 is 1022 + 1 and turns m_bNext on, 1033 turns it off.
    if ((nMsg >= WBPMSG_BACK_ON && nMsg <= WBPMSG_CLOSE_ON) || (nMsg >= WBPMSG_BACK_OFF && nMsg <= WBPMSG_CLOSE_OFF)) {
        const bool on = nMsg <= WBPMSG_CLOSE_ON;
        *flags[nMsg - (on ? WBPMSG_BACK_ON : WBPMSG_BACK_OFF)] = on;
        m_pFrame->RefreshPageBar();
        return 1;
    }
    switch (nMsg) {
    case HOSTMSG_UNLOCK_PAGE_BAR:
    case HOSTMSG_LOCK_PAGE_BAR:
    case HOSTMSG_REFRESH:
        return fnSendToManager(nMsg, wParam, lParam, pData);
    case HOSTMSG_GET_VALUE:
    case HOSTMSG_SET_VALUE:
        // The manager's result is dropped for these two; the page gets 1 either way.
        fnSendToManager(nMsg, wParam, lParam, pData);
        return 1;
    case WBPMSG_SAVE_TMP_PROJECT: {
        CEzProject* project = m_pFrame->GetProject();
        const char* folder = (const char*)pData;
        if (project == nullptr || folder == nullptr || *folder == '\0' || !ufdCreateDir(folder)) return 0;
        return project->SaveOnDisc(folder) >= 0 ? 1 : 0;
    }
    case WBPMSG_GET_PROJECT_INFO:
        return GetProjectInfo(wParam, pData);
    case WBPMSG_SET_PROJECT_INFO:
        return SetProjectInfo(wParam, lParam, pData);
    case WBPMSG_OUTPUT_MODE:
        if (wParam != 0) *(int*)wParam = m_pFrame->GetSettings()->nOutputMode;
        return 1;
    case WBPMSG_PREFERRED_RECORDER:
        // The page passes its buffer's address in wParam; it must hold MAX_PATH characters, and a
        // longer name is cut and terminated.
        if (wParam != 0) lstrcpynA((char*)wParam, m_pFrame->GetSettings()->strPreferredRecorder, MAX_PATH);
        return 1;
    default:
        return 1;
    }
}

long CDirectPageTask::GetProjectInfo(WPARAM item, void* pData) {
    CEzProject* project = m_pFrame->GetProject();
    if (pData == nullptr) return 0;
    switch (LOWORD(item)) {
    case WBPINFO_SAVE_DATA: {
        // The page passes the block itself; a project without settings
        // gives a zeroed one of the right size.
        SAVEDATA* block = (SAVEDATA*)pData;
        ZeroMemory(block, sizeof(SAVEDATA));
        if (project != nullptr) {
            const std::vector<BYTE>& saved = project->fnCopySaveData();
            // Copying the smaller size keeps a long saved block inside the page's structure and
            // leaves the tail of a short one zero.
            memcpy(block, saved.data(), std::min(saved.size(), sizeof(SAVEDATA)));
        }
        // Set after the copy, which would otherwise overwrite both fields with the saved values.
        block->cbSize = sizeof(SAVEDATA);
        block->pFileInfo = nullptr;  // never another process's or an old pointer
        return project != nullptr ? 1 : 0;
    }
    case WBPINFO_REPEAT_TITLES:
        if (project == nullptr) return 0;
        *(int*)pData = project->GetItemValue(5);
        return 1;
    case WBPINFO_BURN_WORKING_FOLDER: {
        CString folder = project != nullptr ? project->fnGetBurnWorkingFolder() : CString();
        // Without a project, or when the project names no folder, the settings' working folder is
        // the answer.
        if (folder.IsEmpty()) folder = m_pFrame->GetSettings()->strWorkingFolder;
        *(CString*)pData = folder;
        return 1;
    }
    default:
        return 0;
    }
}

long CDirectPageTask::SetProjectInfo(WPARAM item, LPARAM, void* pData) {
    CEzProject* project = m_pFrame->GetProject();
    if (project == nullptr || LOWORD(item) != WBPINFO_VOLUME_NAME || pData == nullptr) return 0;
    project->GetDisc(0)->SetVolumeName((const char*)pData);
    project->SetModified();
    return 1;
}
