/*
 * Turns an audio project and the audio-DVD template into the linked records that the engine's menu
 * writer reads. Build first empties the object, copies the template through FillMenu, then cuts
 * the tracks into titles and gives each title its track texts, lengths and sound. What Build
 * allocates hangs on the object from the moment it exists, so an early return leaves a partly
 * filled set that Free can still take down. The menu points into this memory, so the object has to
 * outlive the write that uses it.
 */
#include "AudioDvdRecords.h"

#include "AudioDVDConfig.h"
#include "AudioSourceHelpers.h"
#include "AudioWorkerParts.h"
#include "TrackEntryList.h"
#include "TrackRecords.h"
#include "WavComposerStream.h"
#include "WorkerAppState.h"

#include <new>
#include <string.h>

namespace {

// Puts the first byte lowest, as a COLORREF does: {255, 128, 0} becomes 0x000080FF.
DWORD Colour(const BYTE rgb[3]) { return (DWORD)rgb[0] | ((DWORD)rgb[1] << 8) | ((DWORD)rgb[2] << 16); }

// Cuts the text at width - 1 characters and ends it with a null; a null text gives an empty field.
// The width must be the size of the whole array, which callers take with sizeof.
void CopyText(char* field, size_t width, const char* text) {
    lstrcpynA(field, text ? text : "", (int)width);
}

// Length in whole seconds of a track file, through the video library.
HRESULT TrackSeconds(const std::string& path, DWORD* seconds) {
    MEDIA_FILE_INFO info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    lstrcpynA(info.szPath, path.c_str(), sizeof info.szPath);
    // An empty path fails before the video library is asked. Nothing has to be freed on this way
    // out, since the information was not obtained.
    if (path.empty() || uVideoGetFileInfo(&info) <= 0) return gfnAudioSourceFailed(AUDIO_E_SOURCE_OPEN, path.c_str());
    *seconds = gfnGetMediaDurationSeconds(&info);
    // The file information is given back only after the duration has been read from it.
    uVideoFreeFileInfo(&info);
    return S_OK;
}

}  // namespace

// Everything starts at zero so that Free, which the destructor and Build both call, can run on an
// object that was never filled.
CAudioDvdMenuRecords::CAudioDvdMenuRecords() : m_pPageIndex(nullptr) {
    memset(&m_menu, 0, sizeof m_menu);
    memset(m_pComposers, 0, sizeof m_pComposers);
}

CAudioDvdMenuRecords::~CAudioDvdMenuRecords() { Free(); }

// Works on a half-built set too: nTitles is nonzero only when pTitles exists, and titles not
// reached yet hold a null pTracks, which delete[] accepts. It ends with zeroed records, so a
// second call does nothing and Build can start again.
void CAudioDvdMenuRecords::Free() {
    for (CWavComposerStream*& composer : m_pComposers) {
        if (composer) composer->Release();
        composer = nullptr;
    }
    if (m_menu.pTitles) {
        for (DWORD i = 0; i < m_menu.nTitles; ++i) delete[] m_menu.pTitles[i].pTracks;
        delete[] m_menu.pTitles;
    }
    delete m_pPageIndex;
    m_pPageIndex = nullptr;
    memset(&m_menu, 0, sizeof m_menu);
}

// Sets the template's fields and leaves pTitles and nTitles alone. When a page index is shown, the
// menu keeps a pointer to the caller's pageIndex, which must therefore live as long as the menu.
void CAudioDvdMenuRecords::FillMenu(const CAudioDVDConfig& c, AUDIO_DVD_MENU* m, PAGE_INDEX_STYLE* pageIndex) {
    CopyText(m->szFontName, sizeof m->szFontName, c.m_strFontName);
    m->nFontSize = (DWORD)c.m_nFontSize;
    m->crTextBackNormal = Colour(c.m_textBackgroundNormalColor);
    m->crTextForeNormal = Colour(c.m_textForegroundNormalColor);
    m->crTextBorderNormal = Colour(c.m_textBorderNormalColor);
    m->crTextBackHighlight = Colour(c.m_textBackgroundHighlightColor);
    m->crTextForeHighlight = Colour(c.m_textForegroundHighlightColor);
    m->crTextBorderHighlight = Colour(c.m_textBorderHighlightColor);
    m->nTextAlignment = (DWORD)c.m_nTextAlignment;
    m->nTextNormalStyle = (DWORD)c.m_nTextNormalStyle;
    m->nTextBorderNormalOffsetX = (DWORD)c.m_nTextBorderNormalOffsetX;
    m->nTextHighlightStyle = (DWORD)c.m_nTextHighlightStyle;
    m->nTextBorderHighlightOffsetX = (DWORD)c.m_nTextBorderHighlightOffsetX;
    m->nTextNormalEffect = (DWORD)c.m_nTextNormalEffect;
    m->nTextBorderNormalOffsetY = (DWORD)c.m_nTextBorderNormalOffsetY;
    m->nTextHighlightEffect = (DWORD)c.m_nTextHighlightEffect;
    m->nTextBorderHighlightOffsetY = (DWORD)c.m_nTextBorderHighlightOffsetY;
    m->bCharSet = c.m_byCharSet;
    m->nAntiAliasFilterType = (DWORD)c.m_nAntiAliasFilterType;
    m->nSafeAreaPercentage = (DWORD)c.m_nSafeAreaPercentage;
    // A disc type outside 0..4 falls back to 0, so both -1 and 5 give 0.
    m->nDiscType = (c.m_nDiscType >= 0 && c.m_nDiscType <= 4) ? (DWORD)c.m_nDiscType : 0;
    m->nBackgroundType = (DWORD)c.m_nBackgroundType;
    m->bLoopDiscPlaying = c.m_bLoopDiscPlaying ? 1 : 0;
    m->crBackground = Colour(c.m_backgroundSolidColor);
    m->bTVSystem = c.m_byTVSystem;
    m->bShowPageIndex = c.m_bShowPageIndex ? 1 : 0;
    m->pPageIndex = nullptr;
    // pPageIndex is already null here, so a hidden page index leaves no pointer behind.
    if (!c.m_bShowPageIndex || !pageIndex) return;
    memset(pageIndex, 0, sizeof *pageIndex);
    CopyText(pageIndex->szFontName, sizeof pageIndex->szFontName, c.m_strPageIndexFontName);
    pageIndex->nFontSize = (DWORD)c.m_nPageIndexFontSize;
    pageIndex->crBackground = Colour(c.m_pageIndexBackgroundColor);
    pageIndex->crForeground = Colour(c.m_pageIndexForegroundColor);
    pageIndex->crBorder = Colour(c.m_pageIndexBorderColor);
    pageIndex->nStyle = (DWORD)c.m_nPageIndexStyle;
    pageIndex->nEffect = (DWORD)c.m_nPageIndexEffect;
    pageIndex->nBorderSizeX = (DWORD)c.m_nPageIndexBorderSizeX;
    pageIndex->nBorderSizeY = (DWORD)c.m_nPageIndexBorderSizeY;
    pageIndex->bCharSet = c.m_byPageIndexCharSet;
    pageIndex->nAlignment = (DWORD)c.m_nPageIndexAlignment;
    m->pPageIndex = pageIndex;
}

HRESULT CAudioDvdMenuRecords::Build(const AUDIO_BURN_REQUEST* request, int count) {
    return Build(request, count, theAudioDVDConfig);
}

HRESULT CAudioDvdMenuRecords::Build(const AUDIO_BURN_REQUEST* request, int count, const CAudioDVDConfig& config) {
    Free();
    if (!request) return E_POINTER;
    if (config.m_bShowPageIndex) {
        m_pPageIndex = new (std::nothrow) PAGE_INDEX_STYLE;
        if (!m_pPageIndex) return E_OUTOFMEMORY;
    }
    FillMenu(config, &m_menu, m_pPageIndex);

    // Rounds up: 99 tracks give 197 / 99 = 1 title, 100 give 198 / 99 = 2. No tracks give 0,
    // raised to 1, and the loop then returns E_FAIL on its first pass.
    int titles = (count + kTracksPerTitle - 1) / kTracksPerTitle;
    if (titles < 1) titles = 1;
    m_menu.pTitles = new (std::nothrow) AUDIO_DVD_TITLE[titles]();
    if (!m_menu.pTitles) return E_OUTOFMEMORY;
    // Set only once the array exists, because Free walks pTitles by this count.
    m_menu.nTitles = (DWORD)titles;

    const BOOL pcm = gfnAppPcmDecoding();
    // Only decoded sound in format 0 is joined by a composer; otherwise a title names its prepared
    // file.
    const BOOL compose = pcm && gfnAppAudioFormat() == 0;
    const CTrackRecordArray* records = request->pRecords;
    int remaining = count;
    int n = 0;
    for (int t = 0; t < titles; ++t) {
        AUDIO_DVD_TITLE& title = m_menu.pTitles[t];
        if (remaining <= 0) return E_FAIL;
        // 150 tracks are split into 99 and 51.
        const int k = remaining < kTracksPerTitle ? remaining : kTracksPerTitle;
        title.pTracks = new (std::nothrow) AUDIO_DVD_TRACK[k]();
        if (!title.pTracks) return E_OUTOFMEMORY;
        CWavComposerStream* composer = nullptr;
        if (compose) {
            composer = new (std::nothrow) CWavComposerStream;
            if (!composer) return E_OUTOFMEMORY;
            composer->AddRef();
            // Stored before SetFormat can fail, so that Free gives the reference back on the early
            // return too.
            m_pComposers[t] = composer;
            const HRESULT hr = composer->SetFormat(0, 0, 48000, 2, 16, 1);
            if (FAILED(hr)) return hr;
        }
        // i counts within the title while n runs on across titles: the 100th track has t = 1, i =
        // 0 and n = 99.
        for (int i = 0; i < k; ++i, ++n) {
            if (!pcm) {
                if (!request->pEntries || n >= request->pEntries->GetCount()) return E_INVALIDARG;
                TRACK_ENTRY entry;
                // An unprepared track has no file to play: it is left out
                // of the title rather than shown as an empty track.
                if (!request->pEntries->GetAt(&entry, n)->bPrepared) continue;
            }
            if (!records || n >= records->GetSize()) return E_INVALIDARG;
            const TRACK_RECORD& record = records->GetAt(n);
            // Indexed by the tracks kept so far, not by i, so a skipped track leaves no gap: with
            // the second of three unprepared, the first and third take slots 0 and 1.
            AUDIO_DVD_TRACK& track = title.pTracks[title.nTracks];
            const std::string text = gfnFieldText(record.szTitle);
            CopyText(track.szTitle, sizeof track.szTitle, text.c_str());
            const std::string path = gfnFieldText(record.szPath);
            HRESULT hr = TrackSeconds(path, &track.dwSeconds);
            // Files join the stream in the order of the title's track records, so both describe
            // the same sequence.
            if (SUCCEEDED(hr) && composer) hr = composer->AddFile(path.c_str());
            if (FAILED(hr)) return hr;
            ++title.nTracks;
        }
        // A title whose tracks were all left out fails the whole build, even when other titles
        // have some.
        if (!title.nTracks) return E_FAIL;
        if (composer) {
            const HRESULT hr = composer->QueryInterface(IID_IAudioStream, (void**)&title.pStream);
            if (FAILED(hr)) return hr;
        } else if (request->pPreparedFiles && t < request->pPreparedFiles->GetSize()) {
            // Prepared files are matched by title, not by track: title t takes file t.
            CopyText(title.szPath, sizeof title.szPath, request->pPreparedFiles->GetAt(t));
        }
        // Takes off skipped tracks as well, which keeps remaining in step with n.
        remaining -= k;
    }
    return S_OK;
}
