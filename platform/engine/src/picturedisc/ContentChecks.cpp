/*
 * Checks a project's files before a build, picks the disc's TV system and turns failures of the
 * authoring and image steps into results the caller knows. Problems go to the caller as text
 * through BuildReport, while the return value carries only the code.
 */
#include "ContentChecks.h"

#include <Q32VIDEO.h>

#include "../LayoutDocument.h"

namespace txengine {

namespace {

bool isFile(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

HRESULT missing(const std::string& path, BuildReport& report) {
    report.text(path + ": the file cannot be found");
    return PICDISC_E_NO_SOURCE;
}

}  // namespace

HRESULT CheckContent(const ProjectContent& content, BuildReport& report) {
    if (content.tracks.empty()) {
        report.text("The project holds no video and no pictures.");
        return PICDISC_E_EMPTY;
    }
    for (const TrackContent& t : content.tracks) {
        // Stills may go without sound, so an empty sound path is not a missing file.
        if (t.kind == TrackContent::Kind::Video && !isFile(t.video)) return missing(t.video, report);
        if (t.kind == TrackContent::Kind::Stills && !t.sound.empty() && !isFile(t.sound))
            return missing(t.sound, report);
    }
    if (content.hasIntro && !isFile(content.intro.video)) return missing(content.intro.video, report);
    return S_OK;
}

HRESULT BuildFailure(HRESULT hr, HRESULT notCompliant, const std::string& problem, BuildReport& report) {
    if (SUCCEEDED(hr)) return hr;
    // A stop asked for by the caller wins over whatever code the failing step returned, and no
    // problem text is sent for it.
    if (hr == E_ABORT || report.aborted()) return E_ABORT;
    if (!problem.empty()) report.text(problem);
    // Compared before engineResult, which may turn the core's own code into another one.
    if (hr == notCompliant) return PICDISC_E_NOT_COMPLIANT;
    hr = engineResult(hr);
    if (hr == ENGINE_E_SOURCE_UNREADABLE || hr == ENGINE_E_SOURCE_CHANGED) return PICDISC_E_NO_SOURCE;
    // The caller names failures of the engine's first range (5001 to 5399).
    const DWORD code = (DWORD)hr;
    const bool named = (code >> 16) == 0x8004 && (code & 0xFFFF) >= 5001 && (code & 0xFFFF) <= 5399;
    if (named || hr == E_OUTOFMEMORY) return hr;
    return PICDISC_E_OUTPUT;
}

bool DiscIsPal(const ProjectContent& content) {
    if (content.tvKnown) return content.pal;
    // The intro clip is only the fallback; the first video track replaces it.
    std::string video = content.hasIntro ? content.intro.video : std::string();
    for (const TrackContent& t : content.tracks)
        if (t.kind == TrackContent::Kind::Video) {
            video = t.video;
            break;
        }
    if (video.empty()) return true;
    VIDDATA data = {};
    data.cbSize = sizeof data;
    HVIDEOFILE file = uVideoOpenFile(video.c_str(), &data);
    // Rates are in thousandths of a frame: 29970 makes the disc NTSC, 25000 and 50000 make it PAL.
    // A file that does not open or gives no rate also counts as PAL.
    if (file) uVideoCloseFile(file);
    // 29.97 and 23.976 (and 30, 24) frames a second are NTSC's.
    return !(file && data.dwFrameRate && data.dwFrameRate != 25000 && data.dwFrameRate != 50000);
}

std::wstring WidePath(const std::string& path) { return toWide(path.c_str()); }

}  // namespace txengine
