// The engine track list of an audio project, shared by the audio CD worker
// and the image makers.

#include "AudioBurnWorkers.h"

#include "AudioFileSource.h"
#include "AudioWorkerParts.h"
#include "TrackEntryList.h"
#include "TrackRecords.h"
#include "WorkerAppState.h"

#include <new>

namespace {

// One CD-Text item: the pack type and the text that goes with it. Type 0x8E has two uses, the
// UPC/EAN for the disc and the ISRC for a track.
struct PackField {
    int type;
    std::string text;
};

// Appends a track to the engine's list, gives it a source and then its ISRC and texts. The number
// is used for the CD-Text alone and must match the track's place in the list.
HRESULT AddTrack(IEngineTrackList* list, const TRACK_RECORD& record, BOOL pcm, DWORD rate, BOOL cdText, int number) {
    IUnknown* unknown = nullptr;
    HRESULT hr = list->AddTrack(&unknown);
    if (FAILED(hr)) return hr;
    IEngineTrack* track = nullptr;
    // A success without an object becomes E_POINTER, so track is valid past the check below.
    hr = unknown ? unknown->QueryInterface(IID_IEngineTrack, (void**)&track) : E_POINTER;
    // QueryInterface gave track a reference of its own, so the first one can go whether or not it
    // succeeded.
    if (unknown) unknown->Release();
    if (FAILED(hr)) return hr;

    const std::string path = gfnFieldText(record.szPath);
    if (pcm) {
        CAudioFileSource* source = new (std::nothrow) CAudioFileSource;
        if (!source) {
            track->Release();
            return E_OUTOFMEMORY;
        }
        // Held here while it is handed over, so that a source the engine
        // did not take goes with this reference.
        source->AddRef();
        // The source is asked for the caller's rate, the one that suits the disc kind, before the
        // engine sees it.
        hr = source->Init(path.c_str(), 0, 0, rate, 2, 16, 1);
        if (SUCCEEDED(hr)) hr = track->SetSourceStream(source->SourceFace());
        source->Release();
    } else {
        hr = track->SetSourceFile(path.c_str(), 0, 0);
    }
    // Options, ISRC and texts are set only for a track that has its source; a failure goes
    // straight to the release.
    if (SUCCEEDED(hr)) {
        const std::string isrc = gfnFieldText(record.szIsrc);
        track->SetOption20(0);
        track->SetOption22(0);
        track->SetOption24(0);
        // The ISRC is set with or without CD-Text; with it, the same text also goes out as pack
        // 0x8E.
        track->SetIsrc(isrc.c_str());
        if (cdText) {
            const PackField packs[] = {
                {0x80, gfnFieldText(record.szTitle)},      {0x81, gfnFieldText(record.szPerformer)},
                {0x8E, isrc},                               {0x82, gfnFieldText(record.szSongWriter)},
                {0x83, gfnFieldText(record.szComposer)},   {0x84, gfnFieldText(record.szArranger)},
            };
            for (const PackField& p : packs) list->SetCdText(number, p.type, 0, p.text.c_str());
        }
    }
    track->Release();
    return hr;
}

}  // namespace

HRESULT gfnBuildAudioTrackList(IUnknown* trackList, const AUDIO_BURN_REQUEST* request, int count, DWORD rate,
                               const char* catalog) {
    if (!trackList || !request) return E_POINTER;
    IEngineTrackList* list = nullptr;
    HRESULT hr = trackList->QueryInterface(IID_IEngineTrackList, (void**)&list);
    if (FAILED(hr)) return hr;
    // Done before the settings interface is even asked for; without a catalogue number the list
    // keeps what it has.
    if (catalog) list->SetCatalog(catalog);
    IEngineTrackListSettings* settings = nullptr;
    hr = trackList->QueryInterface(IID_IEngineTrackListSettings, (void**)&settings);
    if (FAILED(hr)) {
        list->Release();
        return hr;
    }
    settings->SetOption6(0);
    settings->SetTrackModeA(request->bTrackModeA ? 3 : 1);
    settings->SetTrackModeB(request->bTrackModeB ? 2 : 1);
    settings->SetOption11(1);
    settings->SetOption13(0);
    settings->Release();

    // Needs the flag and the disc's texts: without pDiscText the tracks get no CD-Text either.
    const BOOL cdText = request->bCdText && request->pDiscText;
    if (cdText) {
        const DISC_CDTEXT& disc = *request->pDiscText;
        const PackField packs[] = {
            {0x80, gfnFieldText(disc.szTitle)},      {0x81, gfnFieldText(disc.szPerformer)},
            {0x86, gfnFieldText(disc.szDiscId)},     {0x8E, gfnFieldText(disc.szUpcEan)},
            {0x82, gfnFieldText(disc.szSongWriter)}, {0x84, gfnFieldText(disc.szArranger)},
            {0x85, gfnFieldText(disc.szMessage)},    {0x87, gfnFieldText(disc.szGenre)},
        };
        // Number 0 addresses the disc as a whole; tracks count from 1.
        for (const PackField& p : packs) list->SetCdText(0, p.type, 0, p.text.c_str());
        list->SetCdTextLanguage(0, disc.wLanguage);
    }

    const BOOL pcm = gfnAppPcmDecoding();
    const CTrackRecordArray* records = request->pRecords;
    int number = 0;  // the track's place on the disc, which its CD-Text names
    for (int i = 0; SUCCEEDED(hr) && i < count; ++i) {
        if (!pcm) {
            // Without decoding only prepared files are written.
            if (!request->pEntries || i >= request->pEntries->GetCount()) {
                hr = E_INVALIDARG;
                break;
            }
            TRACK_ENTRY entry;
            // Skipped before number is raised, so the tracks after it close up: with the second of
            // three unprepared, the first and third become numbers 1 and 2.
            if (!request->pEntries->GetAt(&entry, i)->bPrepared) continue;
        }
        // A count beyond the records is an error, not a shorter disc.
        if (!records || i >= records->GetSize()) {
            hr = E_INVALIDARG;
            break;
        }
        const TRACK_RECORD record = records->GetAt(i);
        // The first track that fails ends the loop, and its code is the result.
        hr = AddTrack(list, record, pcm, rate, cdText, ++number);
    }
    // Gives back only the reference taken here; the caller still holds trackList.
    list->Release();
    return hr;
}
