// Conversions into the cache.

#include <AvConvert.h>

#include <algorithm>

#include "ReuseState.h"
#include "Transcode.h"

using avconvert::CacheKey;

namespace {

std::string Text(LPCSTR s) { return s ? s : ""; }

}  // namespace

// Looks in the cache first, then converts under a temporary name and enters the result. converted
// stays empty unless the call succeeds.
HRESULT CReuseMgr::fnConvertFile(const AVC_CONVERT_REQUEST& request, CString& converted) {
    converted.Empty();
    Impl& m = *m_pImpl;
    if (request.cbSize < sizeof request || !request.pszSource || !*request.pszSource) {
        m.error = "no source file was given to convert";
        return E_INVALIDARG;
    }
    m.cache.setFolder(m.cacheFolder());
    if (m.cache.folder().empty()) {
        m.error = "there is no working folder for converted files";
        return E_FAIL;
    }
    const avconvert::Target t = m.target();
    const CacheKey key{request.pszSource, request.dwIn, request.dwOut, Text(request.pszAudio)};
    const std::string done = m.cache.find(key, t.key);
    // A cached file ends the call here, without a message to the window or any progress.
    if (!done.empty()) {
        converted = done.c_str();
        return S_OK;
    }
    // Makes one level only, so the working folder itself must exist.
    if (!CreateDirectoryA(m.cache.folder().c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        m.error = "the folder " + m.cache.folder() + " cannot be made";
        return E_FAIL;
    }
    // The caller's socket comes first, then one reserved for the same source, range and sound,
    // then a free one. If none is left, -1 gives an empty file name, and the test below catches
    // that as well as a number out of range.
    int socket = request.nSocket >= 0 ? request.nSocket : m.cache.reservedFor(key);
    if (socket < 0) socket = m.cache.nextEmpty();
    const std::string file = m.cache.fileOf(socket);
    if (file.empty()) {
        m.error = "there is no free place for converted files in " + m.cache.folder();
        return E_FAIL;
    }
    if (request.hwndNotify)
        PostMessageA(request.hwndNotify, WM_AVC_CONVERTING_FILE, (WPARAM)request.nFile, (LPARAM)request.nFiles);

    // A source the disc takes as it is keeps its streams when that is allowed.
    avconvert::TranscodeJob job;
    job.source = key.source;
    job.audio = key.audio;
    job.in = key.in;
    job.out = key.out;
    job.progress = request.pfnProgress;
    job.context = request.pContext;
    // Sound normalised as the check of the source was prepared, or as the profile says.
    const auto prepared = m.prepared.find(key.source);
    // The factor is a percentage: 89 becomes a peak of 0.89, and 120 is held to 1.0. Without a
    // prepared check, or with a factor of 0, it is 89.
    const int factor = prepared != m.prepared.end() && prepared->second.factor > 0 ? prepared->second.factor : 89;
    if ((prepared != m.prepared.end() && prepared->second.normalize) ||
        (m.profileSet && (m.profileFlags & AVC_PROFILE_NORMALIZE)))
        job.peak = std::min(factor, 100) / 100.0;
    // Receives the check's reason, which is not passed on: a source that fails the check is simply
    // coded anew. The check stands last in the condition, so it runs only where copying is
    // possible at all.
    std::string why;
    // A DVD's compliant source is copied whole; a part of it is coded anew.
    job.remultiplex = m.convertParam() == AVC_MODE_KEEP_COMPLIANT &&
                      (t.discFormat != 1 || (key.in == 0 && key.out == 0)) &&
                      m.check(key.source, key.in, key.out, key.audio, AVC_MODE_KEEP_COMPLIANT, &why) == 0;

    // The final name appears only once the conversion is complete, so a half-written file is never
    // taken for a finished one.
    const std::string part = file + ".part";
    HRESULT hr = avconvert::Transcode(t, job, part, &m.error);
    if (SUCCEEDED(hr) && !MoveFileExA(part.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        m.error = file + " cannot be written";
        hr = E_FAIL;
    }
    // A file that cannot be entered in the index is deleted and the call fails.
    if (SUCCEEDED(hr) && !m.cache.add(socket, key, t.key, &m.error)) {
        DeleteFileA(file.c_str());
        hr = E_FAIL;
    }
    if (FAILED(hr)) {
        // After a successful rename there is no such file left, and the call does nothing.
        DeleteFileA(part.c_str());
        m.cache.release(socket);
        if (hr == E_ABORT) m.error = key.source + ": the conversion was stopped";
        return hr;
    }
    converted = file.c_str();
    return S_OK;
}
