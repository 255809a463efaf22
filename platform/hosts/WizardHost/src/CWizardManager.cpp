// The wizard host's answers to its task.

#include "CWizardManager.h"

#include "CWizardFrame.h"
#include "HostMessages.h"
#include "q32Comm.h"

namespace {

// Cuts the text to 259 characters plus the terminator, so the place behind pTo must hold at least
// 260 bytes.
void copyText(void* pTo, const CString& text) { lstrcpynA((char*)pTo, text, MAX_PATH); }

}  // namespace

// Folder paths travel as pointers inside wParam, values through pData. An answer of 0 covers a
// missing pointer, a failed action and an unknown message alike; the task ID and lParam play no
// part.
long CWizardManager::SendTaskMessage(UINT, UINT nMsg, WPARAM wParam, LPARAM, void* pData) {
    switch (nMsg) {
    case HOSTMSG_WORKING_FOLDER:
        if (wParam == 0) return 0;
        copyText((void*)wParam, m_pSettings->strWorkingFolder);
        return 1;
    case HOSTMSG_MAKE_FOLDER:
        // The folder is made with its parents; 0 when it cannot be.
        if (wParam == 0 || *(const char*)wParam == '\0') return 0;
        // A path that already exists answers 1 at once; ufdCreateDir runs only for a missing one.
        if (GetFileAttributesA((const char*)wParam) != INVALID_FILE_ATTRIBUTES) return 1;
        return ufdCreateDir((const char*)wParam) ? 1 : 0;
    case HOSTMSG_GET_VALUE:
        return GetValue(wParam, pData);
    case HOSTMSG_SET_VALUE:
        return SetValue(wParam, pData);
    case HOSTMSG_PROJECT_SAVED_AS:
        m_pFrame->OnProjectRenamed();
        return 1;
    case HOSTMSG_BELONGS_ELSEWHERE: {
        // The buffer starts empty, so a null wParam hands the frame an empty string rather than a
        // null pointer.
        char path[520] = "";
        if (wParam != 0) lstrcpynA(path, (const char*)wParam, sizeof(path));
        m_pFrame->TellBelongsElsewhere(path);
        return 1;
    }
    case HOSTMSG_UNLOCK_PAGE_BAR:
        m_pFrame->LockPageBar(FALSE);
        return 1;
    case HOSTMSG_LOCK_PAGE_BAR:
        m_pFrame->LockPageBar(TRUE);
        return 1;
    case HOSTMSG_REFRESH:
        m_pFrame->RefreshPageBar();
        return 1;
    default:
        return 0;
    }
}

// The code in what decides how pData is written: as one int, or as up to 260 characters for the
// three folders. An unknown code leaves pData untouched.
long CWizardManager::GetValue(WPARAM what, void* pData) {
    if (pData == nullptr) return 0;
    const HostSettings& s = *m_pSettings;
    switch (what) {
    case HOSTVALUE_VCD_COMPLIANT: *(int*)pData = s.nVcdCompliant; return 1;
    case HOSTVALUE_ANTI_FLICKER: *(int*)pData = s.nAntiFlicker; return 1;
    case HOSTVALUE_BUILD_STAGE: *(int*)pData = s.nBuildStage; return 1;
    case HOSTVALUE_MPEG_AUDIO: *(int*)pData = s.nMpegAudio; return 1;
    case HOSTVALUE_TIME_BASE: *(int*)pData = s.nTimeBase; return 1;
    case HOSTVALUE_WORKING_FOLDER: copyText(pData, s.strWorkingFolder); return 1;
    case HOSTVALUE_DVD_FOLDER: copyText(pData, s.strDvdFolder); return 1;
    case HOSTVALUE_IMAGE_FOLDER: copyText(pData, s.strImageFolder); return 1;
    case HOSTVALUE_STOP_TAPE: *(int*)pData = s.nStopTape; return 1;
    case HOSTVALUE_OK_CAPTURE: *(int*)pData = s.nOkCapture; return 1;
    default: return 0;
    }
}

// Only four codes can be set. The others, the working folder among them, return 0 before Save, so
// neither memory nor registry changes.
long CWizardManager::SetValue(WPARAM what, void* pData) {
    if (pData == nullptr) return 0;
    HostSettings& s = *m_pSettings;
    switch (what) {
    case HOSTVALUE_MPEG_AUDIO: s.nMpegAudio = *(const int*)pData ? 1 : 0; break;
    case HOSTVALUE_TIME_BASE: s.nTimeBase = *(const int*)pData ? 1 : 0; break;
    // 259 characters is the longest text that copyText returns whole and that, with its
    // terminator, still fits the buffer HostSettings reads it back into.
    case HOSTVALUE_DVD_FOLDER: s.strDvdFolder = CString((const char*)pData).Left(MAX_PATH - 1); break;
    case HOSTVALUE_IMAGE_FOLDER: s.strImageFolder = CString((const char*)pData).Left(MAX_PATH - 1); break;
    default: return 0;
    }
    s.Save();
    return 1;
}

void CWizardManager::fnRefreshPageBar() { m_pFrame->RefreshPageBar(); }

// Which value is asked for matters only as zero or not: 0 answers 0 without touching the frame,
// anything else gives the page bar's selection.
int CWizardManager::fnGetCurrentValue(int nWhich) { return nWhich == 0 ? 0 : m_pFrame->GetPageBarSelection(); }
