// Converting tracks for the burn through the video library: one file per
// track (ConvertTrack) or one file per block of 99 tracks (ConvertBlock),
// written from PCM that the read callbacks serve.

#include "TrackListCtrl.h"

#include "AudioSourceHelpers.h"
#include "FileHelpers.h"
#include "AvBase.h"
#include "ProgressDialog.h"
#include "ProgressSink.h"
#include "VidConv32.h"
#include "WorkerAppState.h"
#include "audioproj_ids.h"
#include "q32Comm.h"

#include <math.h>
#include <string.h>

#include <vector>

namespace {

// Converts sources to WAV or AC3 by letting the video library pull PCM through a callback.
// ConvertTrack and ConvertBlock read the source information, fill a save record with prepareSave
// and pass a context from their own stack to uVideoSaveAudio. The library then sends numbered
// messages: 11 opens the sources, 13 asks for samples, 12 closes them, and 7 and 8 ask whether to
// go on. A block differs in that its callback moves from track to track and fills each slot up
// with silence.
const int kBlockTracks = 99;
// In bytes. With 16-bit stereo at 4 bytes per sample frame, one answer holds at most 48000 frames.
const DWORD kBlockBuffer = 192000;

// The inner progress scope shows a percent when it changed.
void showPercent(CProgressSink* scope, int* last, int percent) {
    // Callers start with last at -1, so that the first 0 counts as a change and is shown.
    if (!scope || percent == *last) return;
    *last = percent;
    if (percent <= 0) {
        scope->m_nDone = 0;
        scope->Step(0);
    } else {
        scope->Step(percent > 100 ? 100 : percent);
    }
}

// Without a scope nobody can cancel, so the answer is FALSE.
BOOL cancelled(CProgressSink* scope) { return scope && scope->GetCancelFlag(); }

void showItem(const char* path) {
    if (CBurnProgressDlg* window = gfnGetProgressWindow()) window->SetItemName(path);
}

CString fileNameOf(const char* path) {
    const char* slash = strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

// Lives on ConvertTrack's stack for the length of the save and owns neither info nor scope.
// position counts sample frames of the source.
struct TrackReadContext {
    MEDIA_FILE_INFO* info;
    CProgressSink* scope;
    WAVEFORMATEX format;
    DWORD position;
    DWORD lastRead;
    int percent;
    BOOL shownDone;
};

// The vectors are sized before the save starts and must not grow during it, because the callback
// gives the library pointers into format and buffer. Slots and positions count sample frames at
// each track's own rate.
struct BlockReadContext {
    int count;                     // tracks of the block
    int readable;                  // tracks whose information was read
    std::vector<MEDIA_FILE_INFO> info;
    std::vector<CString> paths;
    std::vector<DWORD> slot;       // source sample frames each track takes
    std::vector<WAVEFORMATEX> format;
    std::vector<BYTE> begun;
    std::vector<BYTE> buffer;      // 192000 bytes
    CProgressSink* scope;
    int current;
    DWORD position;                // within the current track's slot
    double totalDone, totalOutput;
    int percent;
    BOOL shownDone;
};

void showBlockTrack(BlockReadContext* c) {
    if (!c->scope || c->current >= c->count) return;
    CString text;
    AfxFormatString1(text, IDS_AUDIO_BLOCK_STATUS, fileNameOf(c->paths[c->current]));
    c->scope->SetStatusText(text);
}

// Whole sync frames of AC3 for a length: 1.0009 times the length at 48 kHz,
// rounded up, then to whole frames of 1536 samples with two more after a
// partial one.
DWORD ac3Samples(double samples48) {
    DWORD x = (DWORD)ceil(samples48 * 1.0009);
    // One second is 48000 samples, which becomes 48044 after the factor. That is 31 whole frames
    // and a rest, so the result is 47616 + 3072 = 50688, or 33 frames.
    if (x % 1536) x = x / 1536 * 1536 + 3072;
    return x;
}

// The mode is the one value the callers vary: 7000 for a single track and 0 for a block.
void fillAc3Params(AC3_ENCODE_PARAMS* p, WORD mode) {
    memset(p, 0, sizeof *p);
    p->dwFormatIndex = (DWORD)uVideoGetFormatIndex(0x800);
    p->wMode = mode;
    p->wChannels = 2;
    p->wBitRate = 224;
    p->dwSampleRate = 48000;
    p->dwStreamKind = 2;
    p->wVersion = 1;
    p->wHeight = 480;
    p->wWidth = 720;
    p->wFrameRate = 29970;
    p->dwQuality = 3;
}

// Prepares the save record for WAV (rate) or AC3; FALSE when the library
// does not take it.
BOOL prepareSave(MEDIA_SAVE_INFO* save, BOOL ac3, DWORD rate, WORD mode, const char* target) {
    memset(save, 0, sizeof *save);
    save->cbSize = MEDIA_SAVE_INFO_SIZE;
    BOOL ok;
    if (ac3) {
        AC3_ENCODE_PARAMS params;
        fillAc3Params(&params, mode);
        save->dwFormatIndex = params.dwFormatIndex;
        ok = uVideoEscape(params.dwFormatIndex, 2, &params, save, 0) > 0;
        // Frame rates are in thousandths of a frame per second, which is why the callers' formulas
        // carry a factor of 1000.
        save->dwFrameRate = 29970;
    } else {
        save->dwFormatIndex = (DWORD)uVideoGetFormatIndex(0x100);
        save->wPcm = 1;
        save->wChannels = 2;
        save->wBlockChannels = 2;
        save->wBitsPerSample = 16;
        save->dwSampleRate = rate;
        save->dwFrameRate = 30000;
        ok = uVideoGetSaveFileInfo(save) > 0;
    }
    // The path is written after the library call has had the record, and also when that call
    // failed; the caller must check the result.
    lstrcpynA(save->szPath, target, sizeof save->szPath);
    return ok;
}

// Hands the video library's last failure to the common error store, where
// the block worker reads it.
void keepLibraryError() {
    // Both callers do this before they free the save record, so that the error is read before
    // another library call is made.
    c32SetDLLErrInfo(uVideoGetLastError(), uVideoGetLastErrorCode(), 0, 0, 0, 0);
}

}  // namespace

int CALLBACK gfnTrackConvertCallback(void* context, int message, DWORD_PTR, DWORD count, DWORD_PTR, void** data,
                                     void* out) {
    TrackReadContext* c = static_cast<TrackReadContext*>(context);
    UVIDEO_SAVE_DATA* result = static_cast<UVIDEO_SAVE_DATA*>(out);
    switch (message) {
    // Answers with the source format and no data.
    case 2:
        if (data) *data = nullptr;
        if (result) {
            result->pFormat = &c->format;
            result->cbData = 0;
        }
        c->lastRead = 0;
        return 1;
    case 5:
        showPercent(c->scope, &c->percent, 0);
        return 1;
    case 6:
        if (!c->shownDone) showPercent(c->scope, &c->percent, 100);
        c->shownDone = TRUE;
        return 1;
    // Zero tells the library to stop, so a cancel by the user takes effect at these messages.
    case 7:
    case 8:
        return !cancelled(c->scope);
    case 11:
        if (uVideoReadAudioBegin(c->info, 0) <= 0) return 0;
        // The format described is the source's own; bringing it to the target's rate and channels
        // is left to the library.
        wfxPrepare(&c->format, c->info->wChannels, c->info->wBitsPerSample, (int)c->info->dwSampleRate);
        c->position = 0;
        return 1;
    case 12:
        uVideoReadAudioEnd(c->info, 0);
        return 1;
    case 13: {
        void* read = nullptr;
        const int bytes = uVideoReadAudio(c->info, c->position, count, &read, 0);
        if (bytes <= 0) return 0;
        // The position moves by the frames asked for, while cbData reports the bytes actually
        // read. It can therefore pass the end of the source, and showPercent limits the display to
        // 100.
        c->position += count;
        c->lastRead = (DWORD)bytes;
        if (c->info->dwSampleCount)
            showPercent(c->scope, &c->percent, (int)((double)c->position / c->info->dwSampleCount * 100.0));
        if (data) *data = read;
        if (result) {
            result->pFormat = &c->format;
            result->cbData = (DWORD)bytes;
        }
        return 1;
    }
    default:
        return 0;
    }
}

int CALLBACK gfnBlockConvertCallback(void* context, int message, DWORD_PTR, DWORD count, DWORD_PTR, void** data,
                                     void* out) {
    BlockReadContext* c = static_cast<BlockReadContext*>(context);
    UVIDEO_SAVE_DATA* result = static_cast<UVIDEO_SAVE_DATA*>(out);
    switch (message) {
    case 2:
        if (data) *data = nullptr;
        if (result) {
            result->pFormat = &c->format[c->current];
            result->cbData = 0;
        }
        return 1;
    case 5:
        showPercent(c->scope, &c->percent, 0);
        showBlockTrack(c);
        return !cancelled(c->scope);
    case 6:
        if (!c->shownDone) showPercent(c->scope, &c->percent, 100);
        c->shownDone = TRUE;
        return 1;
    case 7:
    case 8:
        return !cancelled(c->scope);
    case 11:
        for (int i = 0; i < c->count; ++i) {
            // Tracks from readable onwards have no valid information. The first one that cannot be
            // opened is shown in the progress window, and the save is refused.
            if (i >= c->readable || uVideoReadAudioBegin(&c->info[i], 0) <= 0) {
                showItem(c->paths[i]);
                return 0;
            }
            // Remembers which tracks were opened, so that message 12 closes exactly those.
            c->begun[i] = 1;
            wfxPrepare(&c->format[i], c->info[i].wChannels, c->info[i].wBitsPerSample, (int)c->info[i].dwSampleRate);
        }
        c->position = 0;
        c->totalDone = 0;
        c->current = 0;
        return 1;
    case 12:
        for (int i = 0; i < c->count; ++i)
            if (c->begun[i]) uVideoReadAudioEnd(&c->info[i], 0);
        return 1;
    case 13: {
        // The current slot is full, so the next track begins. The modulo keeps the index valid if
        // samples are requested after the last track.
        if (c->position >= c->slot[c->current]) {
            c->current = (c->current + 1) % c->count;
            c->position = 0;
            showBlockTrack(c);
        }
        const int i = c->current;
        const WAVEFORMATEX& f = c->format[i];
        // One answer fills at most the buffer, never past the track's slot.
        DWORD n = count;
        // Asked for 60000 frames of 16-bit stereo, this gives 192000 / 4 = 48000; if the slot has
        // 10000 left, the next line lowers it to 10000.
        if (n > kBlockBuffer / f.nBlockAlign) n = kBlockBuffer / f.nBlockAlign;
        if (n > c->slot[i] - c->position) n = c->slot[i] - c->position;
        // Silence goes in first and the sound is copied over it, so whatever the source does not
        // supply stays silent. The fill uses the track's own format.
        vcPCMFillSilence(c->buffer.data(), n * f.nBlockAlign, &f);
        const DWORD own = c->info[i].dwSampleCount;
        if (c->position < own) {
            // Reads no further than the source's last sample. A source longer than its slot is cut
            // at the slot's end, because n is already limited to it.
            const DWORD r = n < own - c->position ? n : own - c->position;
            void* read = nullptr;
            const int bytes = r ? uVideoReadAudio(&c->info[i], c->position, r, &read, 0) : 0;
            if (r && (bytes <= 0 || !read)) {
                showItem(c->paths[i]);
                return 0;
            }
            // Copies the smaller of what was asked for and what was read; a short read leaves
            // silence behind it.
            memcpy(c->buffer.data(), read, (size_t)r * f.nBlockAlign < (size_t)bytes ? (size_t)r * f.nBlockAlign : (size_t)bytes);
        }
        // Advances by the whole answer, padding included, so that every track takes up exactly its
        // slot.
        c->position += n;
        c->totalDone += n;
        if (c->totalOutput > 0) showPercent(c->scope, &c->percent, (int)(c->totalDone / c->totalOutput * 100.0));
        if (data) *data = c->buffer.data();
        if (result) {
            result->pFormat = &f;
            result->cbData = n * f.nBlockAlign;
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Writes one source to target in the output format and returns whether the save succeeded. It
// reuses m_fileInfo, so it must not run while AddFile is using that record.
BOOL CTrackListCtrl::ConvertTrack(const char* source, const char* target) {
    memset(&m_fileInfo, 0, sizeof m_fileInfo);
    m_fileInfo.cbSize = MEDIA_FILE_INFO_SIZE;
    lstrcpynA(m_fileInfo.szPath, source, sizeof m_fileInfo.szPath);
    if (uVideoGetFileInfo(&m_fileInfo) <= 0) return FALSE;
    CProgressSink scope(gfnGetProgressWindow(), 100, TRUE);
    TrackReadContext context = {&m_fileInfo, &scope, {}, 0, 0, -1, FALSE};
    const BOOL ac3 = gfnAppAudioFormat() == 1;
    const DWORD rate = ac3 || DiscKind() == AUDIO_DISC_DVD_MENU ? 48000 : 44100;
    // A source without video has no frame rate of its own and is counted at 30 frames per second.
    const DWORD sourceFrameRate = m_fileInfo.wHasVideo && m_fileInfo.dwFrameRate ? m_fileInfo.dwFrameRate : 30000;
    MEDIA_SAVE_INFO save;
    BOOL saved = FALSE;
    if (prepareSave(&save, ac3, rate, 7000, target) && m_fileInfo.dwSampleRate) {
        // Whole frames of the source's frame rate, rounded up so that the
        // end of the sound is kept.
        const ULONGLONG scaled = (ULONGLONG)m_fileInfo.dwSampleCount * sourceFrameRate;
        const ULONGLONG per = (ULONGLONG)m_fileInfo.dwSampleRate * 1000;
        // Ten seconds at 44100 Hz and 30 frames per second are 441000 samples and give 300 frames;
        // one sample more gives 301. The product is already above 13 billion, hence the 64-bit
        // arithmetic.
        const DWORD frames = (DWORD)((scaled + per - 1) / per);
        save.dwFrameCount = frames;
        // The length is worked out again from the frames at the target's rates: 300 frames make
        // 441000 samples for WAV at 44100 Hz.
        save.dwSampleCount = (DWORD)((ULONGLONG)frames * save.dwSampleRate * 1000 / save.dwFrameRate);
        save.pContext = &context;
        saved = uVideoSaveAudio(m_hWnd, &save, gfnTrackConvertCallback) > 0;
        if (!saved) keepLibraryError();
        uVideoFreeSaveFileInfo(&save);
    }
    uVideoFreeFileInfo(&m_fileInfo);
    return saved;
}

// Writes up to 99 tracks into one file, and once it exists marks those tracks as prepared.
BOOL CTrackListCtrl::ConvertBlock(int block, const char* target) {
    const int first = block * kBlockTracks;
    const int total = m_pEntries ? m_pEntries->GetCount() : 0;
    // With 150 tracks, block 0 takes 99 and block 1 the remaining 51. For block 2 the result is
    // negative and the method returns FALSE.
    const int n = total - first < kBlockTracks ? total - first : kBlockTracks;
    if (n <= 0) return FALSE;
    const BOOL ac3 = gfnAppAudioFormat() == 1;
    const DWORD rate = ac3 ? 48000 : 44100;
    CProgressSink scope(gfnGetProgressWindow(), 100, TRUE);
    BlockReadContext c;
    c.count = n;
    c.readable = 0;
    c.info.resize(n);
    c.paths.resize(n);
    c.slot.assign(n, 0);
    c.format.resize(n);
    c.begun.assign(n, 0);
    c.buffer.resize(kBlockBuffer);
    c.scope = &scope;
    c.current = 0;
    c.position = 0;
    c.totalDone = 0;
    c.percent = -1;
    c.shownDone = FALSE;
    DWORD totalSeconds = 0;
    double output = 0;  // sample frames of the file
    for (int i = 0; i < n; ++i) {
        TRACK_ENTRY entry;
        m_pEntries->GetAt(&entry, first + i);
        char path[MAX_PATH] = "";
        ::WideCharToMultiByte(CP_ACP, 0, entry.wszPath, -1, path, MAX_PATH, nullptr, nullptr);
        c.paths[i] = path;
        MEDIA_FILE_INFO& info = c.info[i];
        memset(&info, 0, sizeof info);
        info.cbSize = MEDIA_FILE_INFO_SIZE;
        lstrcpynA(info.szPath, path, sizeof info.szPath);
        // Stopping here leaves readable below count, which makes the callback refuse the save at
        // message 11 and name this track.
        if (uVideoGetFileInfo(&info) <= 0 || !info.dwSampleRate) break;
        c.readable = i + 1;
        const DWORD seconds = gfnGetMediaDurationSeconds(&info);
        const DWORD sourceRate = info.dwSampleRate;
        DWORD slot = seconds * sourceRate;
        if (ac3) {
            // Three seconds at 44100 Hz are 132300 source frames, or 144000 at 48 kHz, which
            // ac3Samples raises to 145920. Converted back, the slot is 134064 source frames, so
            // the padding fills the AC3 frames exactly.
            const DWORD x = ac3Samples(48000.0 * slot / sourceRate);
            slot = (DWORD)((ULONGLONG)sourceRate * x / 48000);
            output += x;
        } else {
            output += (double)rate * seconds;
        }
        c.slot[i] = slot;
        totalSeconds += seconds;
    }
    c.totalOutput = 0;
    // Progress is measured in source frames, the unit totalDone is counted in; output is at the
    // target's rate and would not match when the rates differ.
    for (int i = 0; i < c.readable; ++i) c.totalOutput += c.slot[i];
    MEDIA_SAVE_INFO save;
    BOOL saved = FALSE;
    if (prepareSave(&save, ac3, rate, 0, target)) {
        // The file holds every track's whole slot: the sum of the slots
        // (the block's total length rounded once could end inside the last
        // track).
        if (!ac3 && output < (double)rate * totalSeconds) output = (double)rate * totalSeconds;
        save.dwSampleCount = (DWORD)output;
        // MulDiv uses a 64-bit product and rounds to the nearest frame. For 132300 samples at
        // 44100 Hz and a rate of 30000 it gives 90.
        save.dwFrameCount = MulDiv((int)save.dwSampleCount, (int)save.dwFrameRate, (int)(save.dwSampleRate * 1000));
        save.pContext = &c;
        saved = uVideoSaveAudio(m_hWnd, &save, gfnBlockConvertCallback) > 0;
        if (!saved) keepLibraryError();
        uVideoFreeSaveFileInfo(&save);
    }
    for (int i = 0; i < c.readable; ++i) uVideoFreeFileInfo(&c.info[i]);
    // Tracks are marked after both the save and the file have been confirmed, so a failed or
    // cancelled block leaves the list as it was.
    if (saved && gfnFileExists(target)) {
        for (int i = 0; i < n; ++i) {
            TRACK_ENTRY entry;
            m_pEntries->GetAt(&entry, first + i);
            entry.bPrepared = 1;
            // Replaces the entry in place: the new one goes in first and pushes the old one to the
            // next index, where it is removed. The other order would need a different index. The
            // record below is replaced in the same way.
            m_pEntries->InsertAt(first + i, entry);
            m_pEntries->RemoveAt(first + i + 1);
            if (first + i < m_records.GetSize()) {
                TRACK_RECORD record = m_records[first + i];
                // The record gets the path of the track's own source, not that of the block file.
                gfnStoreFieldText(record.szPath, sizeof record.szPath, c.paths[i], sizeof record.szPath);
                m_records.InsertAt(first + i, record);
                m_records.RemoveAt(first + i + 1);
            }
        }
    }
    return saved;
}
