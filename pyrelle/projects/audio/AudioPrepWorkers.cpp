#include "AudioPrepWorkers.h"

#include "AudioClientDlg.h"
#include "DiscReadyChecks.h"
#include "FileHelpers.h"
#include "audioproj_ids.h"

#include <string.h>

UINT gfnPrepareAudioTracksThreadProc(LPVOID param) {
    AUDIO_PREP_REQUEST* request = static_cast<AUDIO_PREP_REQUEST*>(param);
    if (!request) return 1;
    CAudioClientDlg* page = request->pPage;
    char temp[MAX_PATH] = "";
    CTrackListCtrl* list = page ? &page->m_trackList : nullptr;
    CTrackEntryList* entries = list ? list->GetEntryList() : nullptr;
    if (!list || !entries || entries->GetCount() == 0 || gfnGetWorkTempPath(MAX_PATH, temp) <= 0) {
        request->hrResult = E_FAIL;
        return 1;
    }
    request->hrResult = S_OK;
    // The page stopped the preview before the burn: its window belongs to
    // the UI thread, which this worker must not touch.
    list->m_preparedFiles.RemoveAll();
    list->m_nSkipAnswer = 0;
    for (int i = 0; i < entries->GetCount(); ++i) {
        TRACK_ENTRY entry;
        entries->GetAt(&entry, i);
        if (i >= list->m_records.GetSize()) break;
        TRACK_RECORD record = list->m_records[i];
        MEDIA_FILE_INFO info;
        memset(&info, 0, sizeof(info));
        ::WideCharToMultiByte(CP_ACP, 0, entry.wszPath, -1, info.szPath, sizeof(info.szPath), nullptr, nullptr);
        info.szPath[sizeof(info.szPath) - 1] = 0;
        char path[MAX_PATH];
        strcpy(path, info.szPath);
        if (uVideoGetFileInfo(&info) <= 0) {
            CString message;
            AfxFormatString1(message, 61248, path);
            AfxMessageBox(message, MB_ICONEXCLAMATION);
            request->hrResult = E_FAIL;
            return 1;
        }
        if (!entry.bPrepared) {
            entry.bPrepared = 1;
            entries->InsertAt(i, entry);
            entries->RemoveAt(i + 1);
        }
        if (gfnFileExists(path)) {
            gfnStoreFieldText(record.szPath, sizeof(record.szPath), path, sizeof(record.szPath));
            list->m_records.InsertAt(i, record);
            list->m_records.RemoveAt(i + 1);
            list->m_preparedFiles.Add(path);
        }
        uVideoFreeFileInfo(&info);
    }
    if (list->m_preparedFiles.GetSize() == 0) {
        AfxMessageBox(IDS_AUDIO_NOTHING_READY, MB_ICONEXCLAMATION);
        request->hrResult = E_ABORT;
    }
    return request->hrResult == S_OK ? 0 : 1;
}
