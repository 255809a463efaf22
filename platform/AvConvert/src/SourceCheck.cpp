// Which sources a disc takes as they are.

#include <AvConvert.h>

#include <cstring>

#include "ReuseState.h"

namespace {

// Building a std::string from a null pointer is undefined, so null becomes "".
std::string Text(LPCSTR s) { return s ? s : ""; }

}  // namespace

// The file is opened only to fill d and closed at once; everything after works from d. The tests
// run in a fixed order and the first that matches gives the reason, so forced conversion wins over
// replaced sound, and the stream's own compliance is looked at only when no setting already
// demands conversion.
int CReuseMgr::Impl::check(const std::string& source, DWORD in, DWORD out, const std::string& audio, int mode,
                           std::string* why) {
    VIDDATA d = {};
    d.cbSize = sizeof d;
    HVIDEOFILE file = source.empty() ? nullptr : uVideoOpenFile(source.c_str(), &d);
    if (!file) {
        // The library's message may already name the file; the path is put in front only when it
        // does not.
        const std::string reason = source.empty() ? "" : uVideoGetLastError();
        *why = source.empty() ? "no source file was given"
               : reason.find(source) != std::string::npos ? reason
                                                          : source + ": " + (reason.empty() ? "it cannot be read" : reason);
        return -1;
    }
    uVideoCloseFile(file);
    if (d.dwStreamFormat == UVIDEO_SF_NONE) {
        *why = source + ": it holds no video";
        return -1;
    }
    const avconvert::Target t = target();
    // Looked up by the exact path text given to fnPrepareCheckConvertTitleDS; a source never
    // prepared counts as not normalised and not in sections.
    const auto it = prepared.find(source);
    const Prepared p = it != prepared.end() ? it->second : Prepared();
    // Profile flags have no effect until a profile is set.
    const DWORD flags = profileSet ? profileFlags : 0;
    const bool sound = d.dwAudioStreams > 0;
    std::string reason;
    if (mode == AVC_MODE_CONVERT_ALL || (flags & AVC_PROFILE_ALWAYS_VIDEO))
        reason = std::string("every source is converted to the ") + t.formatName() + "'s settings";
    else if (!audio.empty() && lstrcmpiA(audio.c_str(), source.c_str()) != 0)
        reason = "its sound is replaced by " + audio;
    else if (p.sections)
        reason = "the title is several sections of it";
    else if (sound && (p.normalize || (flags & AVC_PROFILE_NORMALIZE)))
        reason = "its sound is normalised";
    else if (sound && (flags & AVC_PROFILE_ALWAYS_AUDIO))
        reason = "every source's sound is converted";
    else if (sound && d.dwAudioFormat == UVIDEO_AUDIO_AC3 && (flags & AVC_PROFILE_NO_AC3_PLAY))
        reason = "its AC3 sound cannot be decoded here";
    else
        reason = mpegcodec::ComplianceProblem(t.format(), d, t.acceptMpegAudioNtsc);
    // A stream of the format, but of the other TV system.
    if (reason.empty() && d.dwFrameRate != t.frameRate())
        reason = std::string(d.dwFrameRate == 25000 ? "25" : "29.97") + " frames a second: " +
                 (t.pal ? "a PAL " : "an NTSC ") + t.formatName() + " takes " + (t.pal ? "25" : "29.97");
    // A Video CD's or SVCD's stream is taken whole: a part of it is made anew.
    // A DVD copies the groups of pictures of the part.
    if (reason.empty() && t.discFormat != 1 && (in > 0 || (out > 0 && out < d.dwFrameCount)))
        reason = std::string("only a part of it is used, and a ") + t.formatName() + " takes a stream whole";
    if (reason.empty()) return 0;
    *why = source + ": " + reason;
    return 1;
}

// Stores the title's settings under its path before calling check, which reads them back. They
// stay for later fnIsVideoNeedConvert calls on the same path, and preparing the path again
// replaces them.
HRESULT CReuseMgr::fnPrepareCheckConvertTitleDS(AVC_CHECK_RECORD* record, LPCSTR source, DWORD in, DWORD out,
                                                LPCSTR audio, int normalize, int factor, SAVEDATA* saved, int sections) {
    const std::string path = Text(source);
    if (record) {
        // The caller's cbSize is saved across the clearing; a size of 0 is replaced by the full
        // size.
        const DWORD size = record->cbSize;
        std::memset(record, 0, sizeof *record);
        record->cbSize = size ? size : sizeof *record;
        lstrcpynA(record->szSource, path.c_str(), MAX_PATH);
        record->dwIn = in;
        record->dwOut = out;
        lstrcpynA(record->szAudio, Text(audio).c_str(), MAX_PATH);
        record->nNormalize = normalize;
        record->nNormalizeFactor = factor;
        record->nSections = sections;
    }
    Impl::Prepared& p = m_pImpl->prepared[path];
    p.normalize = normalize;
    p.factor = factor;
    p.sections = sections;
    if (saved) uVideoSetSaveDataFileInfo(saved, path.c_str());
    std::string why;
    int r = m_pImpl->check(path, in, out, Text(audio), m_pImpl->convertParam(), &why);
    if (record) {
        // An unreadable source leaves the flags at 0 too, so the return code is what tells it from
        // a source taken as it is; szReason holds the text in both failing and converting cases.
        record->dwFlags = r > 0 ? AVC_CHECK_AGAIN | AVC_NEEDS_CONVERSION : 0;
        lstrcpynA(record->szReason, why.c_str(), sizeof record->szReason);
    }
    if (r < 0) {
        m_pImpl->error = why;
        return E_FAIL;
    }
    return S_OK;
}

// Returns 1 to convert, 0 to take the source as it is, or the negative E_FAIL when it cannot be
// read, so callers must test the sign and not just for non-zero.
long CReuseMgr::fnIsVideoNeedConvert(LPCSTR source, DWORD in, DWORD out, LPCSTR audio, DWORD* flags, int mode, int) {
    if (flags) *flags = 0;
    std::string why;
    // Only these two modes are passed through; any other value means the manager's current
    // setting.
    int r = m_pImpl->check(Text(source), in, out, Text(audio),
                           mode == AVC_MODE_KEEP_COMPLIANT || mode == AVC_MODE_CONVERT_ALL ? mode : m_pImpl->convertParam(),
                           &why);
    // lastReason speaks only of a needed conversion and is emptied otherwise; a read failure goes
    // to error.
    m_pImpl->lastReason = r > 0 ? why : "";
    if (r < 0) {
        m_pImpl->error = why;
        return E_FAIL;
    }
    if (r > 0 && flags) *flags = AVC_CHECK_AGAIN | AVC_NEEDS_CONVERSION;
    return r;
}
