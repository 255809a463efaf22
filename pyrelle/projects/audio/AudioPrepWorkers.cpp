/*
 * Worker threads that get a project's tracks ready before a burn, by checking the source files,
 * converting them one by one, or converting them in blocks. Each starts with beginPreparation,
 * which resets the list's results, and on success finishes with endPreparation, which refuses an
 * empty outcome. In between they fill m_preparedFiles, the list the burn request points to. The
 * outcome goes back in the request's hrResult, which the page reads once the thread is done; the
 * exit code only mirrors it.
 */
#include "AudioPrepWorkers.h"

#include "AudioClientDlg.h"
#include "DiscReadyChecks.h"
#include "FileHelpers.h"
#include "MessageDialogs.h"
#include "ProgressDialog.h"
#include "ProgressSink.h"
#include "WorkerAppState.h"
#include "audioproj_ids.h"
#include "progress_ids.h"
#include "q32Comm.h"
#include "resource.h"

#include <string.h>

namespace {
CTrackListCtrl* beginPreparation(AUDIO_PREP_REQUEST* request, char* temp);
UINT endPreparation(AUDIO_PREP_REQUEST* request, CTrackListCtrl* list);
}  // namespace

// Converts nothing: it checks that the media library can read each source and enters the source's
// own path as the file to burn. One unreadable file ends the whole preparation.
UINT gfnPrepareAudioTracksThreadProc(LPVOID param) {
    AUDIO_PREP_REQUEST* request = static_cast<AUDIO_PREP_REQUEST*>(param);
    if (!request) return 1;
    char temp[MAX_PATH] = "";
    // The page stopped the preview before the burn: its window belongs to
    // the UI thread, which this worker must not touch.
    CTrackListCtrl* list = beginPreparation(request, temp);
    if (!list) return 1;
    CTrackEntryList* entries = list->GetEntryList();
    for (int i = 0; i < entries->GetCount(); ++i) {
        TRACK_ENTRY entry;
        entries->GetAt(&entry, i);
        // Entries and records are matched by index, so the loop stops where the records run out.
        if (i >= list->m_records.GetSize()) break;
        TRACK_RECORD record = list->m_records[i];
        MEDIA_FILE_INFO info;
        memset(&info, 0, sizeof(info));
        ::WideCharToMultiByte(CP_ACP, 0, entry.wszPath, -1, info.szPath, sizeof(info.szPath), nullptr, nullptr);
        // The conversion writes no terminator when the text fills the buffer, so one is set by
        // hand.
        info.szPath[sizeof(info.szPath) - 1] = 0;
        char path[MAX_PATH];
        // The library gets info for writing, so the path used afterwards is kept apart from it.
        strcpy(path, info.szPath);
        if (uVideoGetFileInfo(&info) <= 0) {
            CString message;
            AfxFormatString1(message, IDS_FILE_NOT_FOUND, path);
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
    return endPreparation(request, list);
}

namespace {

// The start the workers share: the list and the work temporary folder, or
// E_FAIL.
CTrackListCtrl* beginPreparation(AUDIO_PREP_REQUEST* request, char* temp) {
    CAudioClientDlg* page = request->pPage;
    CTrackListCtrl* list = page ? &page->m_trackList : nullptr;
    CTrackEntryList* entries = list ? list->GetEntryList() : nullptr;
    if (!list || !entries || entries->GetCount() == 0 || gfnGetWorkTempPath(MAX_PATH, temp) <= 0) {
        request->hrResult = E_FAIL;
        return nullptr;
    }
    request->hrResult = S_OK;
    // Clearing both keeps files of an earlier burn out of this one and lets the user be asked
    // again about failing tracks.
    list->m_preparedFiles.RemoveAll();
    list->m_nSkipAnswer = 0;
    return list;
}

// A run without an error can still have skipped every track; that is reported and turned into
// E_ABORT, so no burn starts with nothing to write.
UINT endPreparation(AUDIO_PREP_REQUEST* request, CTrackListCtrl* list) {
    if (SUCCEEDED(request->hrResult) && list->m_preparedFiles.GetSize() == 0) {
        AfxMessageBox(IDS_AUDIO_NOTHING_READY, MB_ICONEXCLAMATION);
        request->hrResult = E_ABORT;
    }
    return request->hrResult == S_OK ? 0 : 1;
}

const char* outputExtension() { return gfnAppAudioFormat() == 1 ? ".AC3" : ".WAV"; }

// GetAt hands out a copy, so a changed entry has to be put back. For i = 2 the new one goes in at
// 2, the old one moves to 3 and is removed there.
void replaceEntry(CTrackEntryList* entries, int i, const TRACK_ENTRY& entry) {
    entries->InsertAt(i, entry);
    entries->RemoveAt(i + 1);
}

}  // namespace

// Gives every track a file the burn can use: the source itself if it already fits, a result left
// from an earlier run, or a new conversion. The record's path is then set to that file.
UINT gfnConvertAudioTracksThreadProc(LPVOID param) {
    AUDIO_PREP_REQUEST* request = static_cast<AUDIO_PREP_REQUEST*>(param);
    if (!request) return 1;
    char temp[MAX_PATH] = "";
    CTrackListCtrl* list = beginPreparation(request, temp);
    if (!list) return 1;
    CTrackEntryList* entries = list->GetEntryList();
    const int count = entries->GetCount();
    CProgressSink own(gfnGetProgressWindow(), count, TRUE);
    // A sink passed in by the caller takes precedence over the local one, for stepping and for the
    // cancel flag alike.
    CProgressSink* scope = request->pScope ? static_cast<CProgressSink*>(request->pScope) : &own;
    const BOOL wavOut = gfnAppAudioFormat() != 1;
    const DWORD targetRate = list->DiscKind() == AUDIO_DISC_DVD_MENU ? 48000 : 44100;
    for (int i = 0; i < count && i < list->m_records.GetSize(); ++i) {
        TRACK_ENTRY entry;
        entries->GetAt(&entry, i);
        char source[MAX_PATH] = "";
        ::WideCharToMultiByte(CP_ACP, 0, entry.wszPath, -1, source, MAX_PATH, nullptr, nullptr);
        const char* slash = strrchr(source, '\\');
        CString name = slash ? slash + 1 : source;
        CString stem = name;
        // Only a dot after the first character starts an extension, so a name like ".wav" stays
        // whole.
        if (stem.ReverseFind('.') > 0) stem = stem.Left(stem.ReverseFind('.'));
        CString target;
        // The index keeps equal names from different folders apart: Song.mp3 as track 3 becomes
        // Song~3.WAV. The temporary path is joined on directly and so must end in a separator.
        target.Format("%s%s~%d%s", temp, (LPCTSTR)stem, i, outputExtension());
        if (CBurnProgressDlg* window = gfnGetProgressWindow()) {
            window->SetItemName(name);
            scope->OnStatus(IDS_STATUS_ITEM);
        }
        MEDIA_FILE_INFO info;
        memset(&info, 0, sizeof info);
        info.cbSize = MEDIA_FILE_INFO_SIZE;
        lstrcpynA(info.szPath, source, sizeof info.szPath);
        if (uVideoGetFileInfo(&info) <= 0) {
            CString message;
            AfxFormatString1(message, IDS_FILE_NOT_FOUND, source);
            AfxMessageBox(message, MB_ICONEXCLAMATION);
            request->hrResult = E_FAIL;
            return 1;
        }
        // The source is used untouched only for WAV output, and only as 16-bit stereo PCM without
        // video at the target rate. For a 44100 target, a 48000 file is converted.
        const BOOL asItIs = !info.wHasVideo && info.wHasAudio && info.dwFormatTag == WAVE_FORMAT_PCM &&
                            info.dwFrameRate == 0 && info.dwSampleRate == targetRate && info.wChannels == 2 &&
                            info.wBitsPerSample == 16 && wavOut;
        uVideoFreeFileInfo(&info);
        if (asItIs) {
            target = source;
            if (!entry.bPrepared) {
                entry.bPrepared = 1;
                replaceEntry(entries, i, entry);
            }
        } else if (!(entry.bPrepared && gfnFileExists(target))) {
            // Reached only when no finished file from an earlier run is there to reuse. New files
            // are noted in m_tempFiles; sources used as they are never enter that list.
            if (list->ConvertTrack(source, target) && gfnFileExists(target)) {
                entry.bPrepared = 1;
                replaceEntry(entries, i, entry);
                list->m_tempFiles.Add(target);
            } else if (!scope->GetCancelFlag() && list->m_nSkipAnswer == 0) {
                // The question comes once per run: any answer but 0 is kept and applies to later
                // failures too. Answer 2 ends the run below, others skip the track.
                CMessageDlg dialog(list);
                dialog.SetFormatMessage(source, IDS_AUDIO_CONVERT_FAIL);
                list->m_nSkipAnswer = (int)dialog.DoModal();
            }
        }
        if (gfnFileExists(target)) {
            TRACK_RECORD record = list->m_records[i];
            gfnStoreFieldText(record.szPath, sizeof(record.szPath), target, sizeof(record.szPath));
            list->m_records.InsertAt(i, record);
            list->m_records.RemoveAt(i + 1);
            list->m_preparedFiles.Add(target);
        } else if (list->m_nSkipAnswer == 2) {
            request->hrResult = E_FAIL;
            return 1;
        }
        // A cancel noticed by Step becomes E_ABORT, which the next line treats like any other
        // failure.
        if (scope->Step(-1)) request->hrResult = E_ABORT;
        if (FAILED(request->hrResult)) return 1;
    }
    return endPreparation(request, list);
}

// Joins up to 99 tracks into each output file, so m_preparedFiles gets one path per block and the
// tracks' records stay unchanged.
UINT gfnConvertAudioBlocksThreadProc(LPVOID param) {
    AUDIO_PREP_REQUEST* request = static_cast<AUDIO_PREP_REQUEST*>(param);
    if (!request) return 1;
    char temp[MAX_PATH] = "";
    CTrackListCtrl* list = beginPreparation(request, temp);
    if (!list) return 1;
    // Rounds up: 99 tracks give 197 / 99 = 1 block, 100 tracks give 198 / 99 = 2.
    const int blocks = (list->GetEntryList()->GetCount() + 98) / 99;
    CProgressSink own(gfnGetProgressWindow(), blocks, TRUE);
    CProgressSink* scope = request->pScope ? static_cast<CProgressSink*>(request->pScope) : &own;
    for (int b = 0; b < blocks; ++b) {
        CString target;
        target.Format("%s~temp~%d%s", temp, b, outputExtension());
        if (list->ConvertBlock(b, target) && gfnFileExists(target)) {
            list->m_tempFiles.Add(target);
            list->m_preparedFiles.Add(target);
        } else if (!scope->GetCancelFlag()) {
            // The library's last error, mapped to a result the progress
            // window explains.
            const int error = c32GetDLLErrorInfo(nullptr, 0);
            const HRESULT hr = error == 2001 ? (HRESULT)0x800413A4L : error == 1001 ? E_OUTOFMEMORY : (HRESULT)0x8004138DL;
            // The window gets the exact reason, while the request carries only E_FAIL to the page.
            scope->SendResult(hr);
            request->hrResult = E_FAIL;
            return 1;
        }
        // A block that failed because of a cancel passes over the error branch above and ends
        // here, as E_ABORT.
        if (scope->Step(-1) || scope->GetCancelFlag()) {
            scope->SendResult(E_ABORT);
            request->hrResult = E_ABORT;
            return 1;
        }
    }
    return endPreparation(request, list);
}
