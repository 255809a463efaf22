/*
 * Holds the manager's settings and passes cache requests on to the converted-file cache. A
 * profile, once set, takes the place of the saved settings for disc format and TV system, and of
 * the option set for what may be kept. Impl::target() condenses these into the conversion's target
 * and a text key, by which a cached file is matched to the settings that made it. The working
 * folder can be changed from outside at any time, so the cache methods here hand the current one
 * over before they do anything else.
 */
#include <AvConvert.h>

#include <cstdio>
#include <cstring>

#include "ReuseState.h"

using avconvert::CacheKey;

namespace {

// A std::string must not be built from a null pointer, so null counts as empty.
std::string Text(LPCSTR s) { return s ? s : ""; }

}  // namespace

CReuseMgr::CReuseMgr() : m_pImpl(new Impl(this)) {}

void CReuseMgr::SetSourceClip(LPCSTR source, DWORD in, DWORD out) { SetSourceClip(source, nullptr, in, out); }

void CReuseMgr::SetSourceClip(LPCSTR source, LPCSTR audio, DWORD in, DWORD out) {
    m_pImpl->clipSource = Text(source);
    m_pImpl->clipAudio = Text(audio);
    m_pImpl->clipIn = in;
    m_pImpl->clipOut = out;
}

CReuseMgr::~CReuseMgr() {
    // Frees only the file information of the manager's own block. A block given through
    // SetSaveData stays the caller's.
    uVideoFreeSaveDataFileInfo(&m_pImpl->own);
    delete m_pImpl;
}

// Each output may be null when the caller does not want it.
CString CReuseMgr::GetSourceClip(DWORD* in, DWORD* out, CString* audio) {
    if (in) *in = m_pImpl->clipIn;
    if (out) *out = m_pImpl->clipOut;
    if (audio) *audio = m_pImpl->clipAudio.c_str();
    return CString(m_pImpl->clipSource.c_str());
}

CString CReuseMgr::fnGetWorkingDirectory() { return m_strWorkingDirectory; }

void CReuseMgr::fnSetWorkingDirectory(LPCSTR folder) { m_strWorkingDirectory = folder ? folder : ""; }

// "C:\Work\" and "C:\Work" both give "C:\Work\AvCache", so a closing backslash makes no second
// cache. Without a working folder the result is empty, which the cache takes as having no place
// for files.
std::string CReuseMgr::Impl::cacheFolder() const {
    std::string folder = (LPCSTR)self->m_strWorkingDirectory;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder.empty() ? "" : folder + "\\AvCache";
}

// ------------------------------------------------------------- settings

void CReuseMgr::fnSetProfile(int timeBase, int discFormat, DWORD flags, int quality) {
    m_pImpl->profileSet = true;
    m_pImpl->timeBase = timeBase;
    m_pImpl->discFormat = discFormat;
    m_pImpl->profileFlags = flags;
    m_pImpl->quality = quality;
}

DWORD CReuseMgr::fnGetProfileFlags() { return m_pImpl->profileFlags; }

int CReuseMgr::Impl::convertParam() const {
    if (profileSet) {
        const DWORD all = AVC_PROFILE_CONVERT | AVC_PROFILE_ALWAYS_VIDEO;
        // Keeping needs the keep flag and neither converting flag: 0x24 keeps compliant sources,
        // 0x2C converts them because of 0x08, and 0 converts them too.
        return (profileFlags & all) || !(profileFlags & AVC_PROFILE_KEEP_COMPLIANT) ? AVC_MODE_CONVERT_ALL
                                                                                   : AVC_MODE_KEEP_COMPLIANT;
    }
    return self->GetDoNotConvertCompliantFile() ? AVC_MODE_KEEP_COMPLIANT : AVC_MODE_CONVERT_ALL;
}

int CReuseMgr::fnGetConvertParam() { return m_pImpl->convertParam(); }

// Only the pointer is kept, so the block must outlive its use here; later changes to it show in
// the next target().
void CReuseMgr::SetSaveData(SAVEDATA* saved) { m_pImpl->saved = saved; }

BOOL CReuseMgr::fnCopySaveData(const SAVEDATA* saved) {
    if (!saved) return FALSE;
    SAVEDATA& own = m_pImpl->own;
    // Given its own block, the method must not free that block's file information; it then only
    // makes the block the current one.
    if (saved != &own) {
        uVideoFreeSaveDataFileInfo(&own);
        std::memcpy(&own, saved, sizeof own);
        // The file information stays the caller's: the copy reads its own.
        own.pFileInfo = nullptr;
    }
    m_pImpl->saved = &own;
    return TRUE;
}

SAVEDATA* CReuseMgr::GetSaveData() { return m_pImpl->saved; }

// Worked out anew at each call, so changed settings take effect at once. Formats other than 2 and
// 4 count as 1, so DVD+VR (32) is made as DVD. With neither a profile nor saved settings, the
// target members' initial values stand.
avconvert::Target CReuseMgr::Impl::target() const {
    avconvert::Target t;
    if (profileSet) {
        t.discFormat = discFormat == 2 || discFormat == 4 ? discFormat : 1;
        t.pal = timeBase == 2;
    } else if (saved) {
        t.discFormat = saved->dwDiscFormat == 2 || saved->dwDiscFormat == 4 ? (int)saved->dwDiscFormat : 1;
        t.pal = saved->dwTvSystem == 1;
    }
    // The aspect comes from the saved settings even when a profile is set; format 2 is never wide.
    t.wide = saved && saved->dwAspect == 1 && t.discFormat != 2;
    // The profile says it of an NTSC project; without one the option set does.
    t.acceptMpegAudioNtsc =
        profileSet ? !(profileFlags & AVC_PROFILE_NO_MPEG_AUDIO_NTSC) : self->GetAcceptMpegAudioForNTSCDVD() != 0;
    t.videoBitRate = saved ? saved->dwVideoBitRate : 0;
    // The readable part looks like "f1-pal-16x9-mpa-r6000" for a bit rate value of 6000.
    char key[160];
    snprintf(key, sizeof key, "f%d-%s-%s-%s-r%lu", t.discFormat, t.pal ? "pal" : "ntsc", t.wide ? "16x9" : "4x3",
             t.acceptMpegAudioNtsc ? "mpa" : "nompa", (unsigned long)t.videoBitRate);
    t.key = key;
    // The whole of the saved settings, as the output cache compares them.
    if (saved) {
        // Each word of the settings joins the key, so a change to any of them makes older
        // conversions miss. If the snapshot fails, the readable part alone is the key.
        DWORD words[SAVEDATA_SNAPSHOT_SIZE / 4];
        DWORD size = sizeof words;
        if (uVideoSetSettingsBufFromSaveData(saved, words, &size))
            for (DWORD w : words) {
                // A hyphen, up to eight hex digits and the closing zero fill the ten bytes
                // exactly.
                char hex[10];
                snprintf(hex, sizeof hex, "-%lx", (unsigned long)w);
                t.key += hex;
            }
    }
    return t;
}

CString CReuseMgr::fnGetLastError() { return CString(m_pImpl->error.c_str()); }

CString CReuseMgr::fnGetLastCheckReason() { return CString(m_pImpl->lastReason.c_str()); }

// ---------------------------------------------------------------- cache

int CReuseMgr::GetNextEmptyCacheSocket() {
    // A changed folder empties the cache's memory but does not read the new index;
    // LoadAllConvertedFile does that.
    m_pImpl->cache.setFolder(m_pImpl->cacheFolder());
    return m_pImpl->cache.nextEmpty();
}

CString CReuseMgr::GetTmpConvertFileName(int socket) {
    m_pImpl->cache.setFolder(m_pImpl->cacheFolder());
    return CString(m_pImpl->cache.fileOf(socket).c_str());
}

BOOL CReuseMgr::SetCacheSocketAddLater(int socket, LPCSTR source, DWORD in, DWORD out, LPCSTR audio) {
    m_pImpl->cache.setFolder(m_pImpl->cacheFolder());
    if (!source || !*source) return m_pImpl->fail("no source for cache socket " + std::to_string(socket));
    return m_pImpl->cache.reserve(socket, CacheKey{source, in, out, Text(audio)}, &m_pImpl->error);
}

BOOL CReuseMgr::fnGetConvertedFile(LPCSTR source, DWORD in, DWORD out, LPCSTR audio, CString& converted) {
    converted.Empty();
    m_pImpl->cache.setFolder(m_pImpl->cacheFolder());
    // The key is that of the settings now in force, so a file made with others is not found.
    std::string file = m_pImpl->cache.find(CacheKey{Text(source), in, out, Text(audio)}, m_pImpl->target().key);
    converted = file.c_str();
    return !file.empty();
}

HRESULT CReuseMgr::LoadAllConvertedFile() {
    m_pImpl->cache.setFolder(m_pImpl->cacheFolder());
    return m_pImpl->cache.load(&m_pImpl->error) ? S_OK : E_FAIL;
}

HRESULT CReuseMgr::fnClearCache() {
    m_pImpl->cache.setFolder(m_pImpl->cacheFolder());
    return m_pImpl->cache.clear(&m_pImpl->error) ? S_OK : E_FAIL;
}

// ----------------------------------------------------------- the reader

BOOL CReuseMgr::fnGetFrameDuration(LPCSTR path, DWORD* num, DWORD* den) {
    // Set before anything can fail: a caller that ignores the result gets a duration of 0/1 and
    // does not divide by zero.
    if (num) *num = 0;
    if (den) *den = 1;
    if (!path) return FALSE;
    VIDDATA d = {};
    d.cbSize = sizeof d;
    HVIDEOFILE file = uVideoOpenFile(path, &d);
    if (!file) return FALSE;
    // The open has already filled in the record, so the file need not stay open to read the
    // duration.
    uVideoCloseFile(file);
    if (num) *num = d.dwDurationNum;
    if (den) *den = d.dwDurationDen;
    return TRUE;
}
