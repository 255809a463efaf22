// Audio image workers: an audio project written to an image file (one
// maker per disc kind), and such an image burned to discs.

#include "AudioBurnWorkers.h"

#include "AudioDvdRecords.h"
#include "AudioWorkerParts.h"
#include "DiscReadyChecks.h"
#include "PowerGuard.h"
#include "ProgressSink.h"
#include "TrackEntryList.h"
#include "TrackRecords.h"

#include <engine/EngineInterfaces.h>

namespace {

// The catalogue number every audio image carries.
const char kImageCatalog[] = "1234567890123";

// Picks the engine writer in WriteImage and with it the records it reads: a track list for the
// first two, menu records for the last.
enum ImageKind { kCdImage = 0, kDvdImage = 1, kDvdMenuImage = 2 };

// Builds the holder's track list for the request (catalogue number first),
// its sources decoded at rate.
HRESULT TrackListFor(AUDIO_BURN_REQUEST* request, int count, DWORD rate, IEngineTrackListHolder** holder,
                     IUnknown** list) {
    // Both outputs belong to the caller, which releases them after a failure too; it sets them to
    // null beforehand because GetTrackList may never be reached.
    HRESULT hr;
    *holder = gfnCreateEngineObject<IEngineTrackListHolder>(IID_IEngineTrackListHolder, &hr);
    if (SUCCEEDED(hr)) hr = (*holder)->GetTrackList(list);
    if (SUCCEEDED(hr) && !*list) hr = E_FAIL;
    if (SUCCEEDED(hr)) hr = gfnBuildAudioTrackList(*list, request, count, rate, kImageCatalog);
    return hr;
}

// Each branch creates its writer, builds what that writer reads and writes the image in one call.
// A failed step skips the rest of its branch but not the releases.
HRESULT WriteImage(AUDIO_BURN_REQUEST* request, ImageKind kind, int count, const char* path, const char* temp,
                   CProgressSink& scope) {
    const DWORD flags = gfnAudioWriteFlags(request, FALSE);
    // Used as the volume label of the two DVD kinds; a project without disc text gets an empty
    // one.
    const std::string label = request->pDiscText ? gfnFieldText(request->pDiscText->szTitle) : std::string();
    IEngineTrackListHolder* holder = nullptr;
    IUnknown* list = nullptr;
    HRESULT hr = S_OK;
    if (kind == kCdImage) {
        IEngineCdImageWriter* writer = gfnCreateEngineObject<IEngineCdImageWriter>(IID_IEngineCdImageWriter, &hr);
        // A CD's sources are decoded at 44100, while the DVD branch below asks for kDvdRate.
        if (SUCCEEDED(hr)) hr = TrackListFor(request, count, 44100, &holder, &list);
        if (SUCCEEDED(hr))
            hr = writer->WriteImage(list, path, scope.GetProgressEvents2(), temp, flags, 0);
        if (writer) writer->Release();
    } else if (kind == kDvdImage) {
        IEngineAudioDvdWriter* writer = gfnCreateEngineObject<IEngineAudioDvdWriter>(IID_IEngineAudioDvdWriter, &hr);
        if (SUCCEEDED(hr)) hr = TrackListFor(request, count, kDvdRate, &holder, &list);
        if (SUCCEEDED(hr))
            hr = writer->WriteImage(list, path, label.c_str(), temp, flags, gfnAudioDvdTvSystem(),
                                    scope.GetProgressEvents());
        if (writer) writer->Release();
    } else {
        IEngineAudioDvdMenuWriter* writer =
            gfnCreateEngineObject<IEngineAudioDvdMenuWriter>(IID_IEngineAudioDvdMenuWriter, &hr);
        // Declared outside the write's block because the writer reads the menu out of this object,
        // which has to stay until the call returns.
        CAudioDvdMenuRecords menu;
        if (SUCCEEDED(hr)) hr = menu.Build(request, count);
        if (SUCCEEDED(hr))
            hr = writer->WriteImage(menu.Menu(), path, label.c_str(), temp, 0, 0,
                                    scope.GetProgressEvents());
        if (writer) writer->Release();
    }
    // The list and its holder stay null for the menu kind, and also when the writer could not be
    // created.
    if (list) list->Release();
    if (holder) holder->Release();
    return hr;
}

// Shared body of the three makers. It runs the image write inside a COM initialisation and then
// decides who reports the outcome.
UINT MakeImage(AUDIO_BURN_REQUEST* request, ImageKind kind) {
    CPowerGuard guard(0xFFFF);
    // Drive 0 is allowed here, unlike in the burning workers: it means that the image itself is
    // the job.
    if (!request || request->nDrive < 0) return 1;
    // Counts the project's entries, so a request without them has 0 tracks; for the menu kind that
    // ends in E_FAIL.
    const int count = request->pEntries ? request->pEntries->GetCount() : 0;
    const std::string path = gfnFieldText(request->szImagePath);
    CProgressSink scope(nullptr, 100, TRUE);
    const HRESULT init = CoInitialize(nullptr);
    HRESULT result = init;
    if (SUCCEEDED(init)) {
        char temp[260] = "";
        gfnGetWorkTempPath(sizeof temp, temp);
        result = WriteImage(request, kind, count, path.c_str(), temp, scope);
    }
    // With drive 0 the result is sent from here. With a recorder a success stays silent, because
    // the burner still has to run, and a failure shows only in the image being gone. That includes
    // a failed CoInitialize, whose code is in result.
    if (request->nDrive == 0) {
        scope.SendResult(result);
        gfnSetJobResult(result);
    } else if (FAILED(result)) {
        // The page burns the image when it finds it: a failed one must not
        // be there.
        ::DeleteFileA(path.c_str());
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
}

}  // namespace

UINT gfnMakeAudioCDImageThreadProc(LPVOID request) {
    return MakeImage(static_cast<AUDIO_BURN_REQUEST*>(request), kCdImage);
}

UINT gfnMakeAudioDVDImageThreadProc(LPVOID request) {
    return MakeImage(static_cast<AUDIO_BURN_REQUEST*>(request), kDvdImage);
}

UINT gfnMakeAudioDVDMenuImageThreadProc(LPVOID request) {
    return MakeImage(static_cast<AUDIO_BURN_REQUEST*>(request), kDvdMenuImage);
}

UINT gfnBurnAudioImageThreadProc(LPVOID param) {
    CPowerGuard guard(0xFFFF);
    AUDIO_BURN_REQUEST* request = static_cast<AUDIO_BURN_REQUEST*>(param);
    // The burner runs only after a maker, so a request that did not ask for an image or names no
    // path is refused before a progress window or COM is set up.
    if (!request || request->nDrive <= 0 || !request->bImageFirst || !request->szImagePath[0]) return 1;
    const int copies = gfnAudioCopyCount(request);
    // Three copies give 9 steps with a test write and 6 without.
    CProgressSink job(nullptr, copies * (request->bTestWrite ? 3 : 2), FALSE);
    const HRESULT init = CoInitialize(nullptr);
    HRESULT result = init;
    if (SUCCEEDED(init)) {
        CAudioRecorder recorder;
        IEngineImageBurner* burner = nullptr;
        // The recorder comes first: if it does not open, no burner is created and its error is the
        // job's result.
        result = recorder.Open(request->nDrive, FALSE);
        if (SUCCEEDED(result)) burner = gfnCreateEngineObject<IEngineImageBurner>(IID_IEngineImageBurner, &result);
        if (SUCCEEDED(result)) {
            recorder.client->SetRecorderOption(request->bRecorderOption ? 1 : 0);
            recorder.client->SetWriteSpeed(request->nSpeed);
            const std::string path = gfnFieldText(request->szImagePath);
            // Each call of the lambda burns the same file; the copy loop supplies the progress
            // object and the flags.
            result = gfnWriteAudioCopies(request, recorder, job, FALSE,
                                         [&](IUnknown* progress, DWORD flags) {
                                             return burner->Burn(path.c_str(), recorder.control, progress, flags, 0);
                                         },
                                         result);
        }
        // Recorder and burner are let go inside this block, while COM is still initialised on the
        // thread.
        recorder.Release();
        if (burner) burner->Release();
    }
    // Outside the block above, so a failed CoInitialize is reported as well.
    job.SendResult(result);
    gfnSetJobResult(result);
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
}
