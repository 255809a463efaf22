// A media file read through Q32VIDEO.

#include "MediaCore/CMediaObject.h"

#include <math.h>
#include <string.h>

namespace {

bool sizeIs(const VIDDATA& d, DWORD w, DWORD h) { return d.dwWidth == w && d.dwHeight == h; }

// 25 frames a second (PAL) or 29.97 (NTSC); -1 for another rate.
int tvSystemOf(const VIDDATA& d) {
    if (d.dwFrameRate == 25000) return TV_SYSTEM_PAL;
    if (d.dwFrameRate >= 29960 && d.dwFrameRate <= 29980) return TV_SYSTEM_NTSC;
    return -1;
}

// The sound a disc format takes: MPEG audio (and for DVD linear PCM and
// AC3) at the format's rate, or none.
bool soundFits(const VIDDATA& d, int format) {
    if (d.dwAudioStreams == 0) return true;
    if (format == DISC_FORMAT_DVD)
        return d.dwAudioRate == 48000 && (d.dwAudioFormat == UVIDEO_AUDIO_MPEG_L2 || d.dwAudioFormat == UVIDEO_AUDIO_PCM ||
                                          d.dwAudioFormat == UVIDEO_AUDIO_AC3);
    return d.dwAudioRate == 44100 && d.dwAudioFormat == UVIDEO_AUDIO_MPEG_L2 && d.dwAudioBitRate <= 384000;
}

}  // namespace

CMediaObject::CMediaObject()
    : m_hFile(nullptr), m_hRead(nullptr), m_data(), m_bOpened(FALSE), m_nKind(MEDIA_KIND_NONE), m_nRotation(0), m_qwFileSize(0) {}

CMediaObject::~CMediaObject() { Close(); }

void CMediaObject::Close() {
    if (m_hRead != nullptr) uVideoReadVideoEnd(m_hRead);
    if (m_hFile != nullptr) uVideoCloseFile(m_hFile);
    m_hRead = nullptr;
    m_hFile = nullptr;
}

BOOL CMediaObject::Open(LPCTSTR lpszPath) {
    Close();
    m_strPath = lpszPath ? lpszPath : "";
    m_strError.Empty();
    memset(&m_data, 0, sizeof(m_data));
    m_data.cbSize = sizeof(m_data);
    m_nKind = MEDIA_KIND_NONE;
    m_bOpened = FALSE;
    m_hFile = uVideoOpenFile(m_strPath, &m_data);
    if (m_hFile == nullptr) {
        m_strError = uVideoGetLastError();
        if (m_strError.IsEmpty()) m_strError.Format("%s cannot be read.", (LPCTSTR)m_strPath);
        return FALSE;
    }
    if (m_data.dwKind == UVIDEO_KIND_WAV || m_data.dwKind == UVIDEO_KIND_MP3)
        m_nKind = MEDIA_KIND_AUDIO;
    else if (m_data.dwKind == UVIDEO_KIND_PICTURE)
        m_nKind = MEDIA_KIND_IMAGE;
    else
        m_nKind = MEDIA_KIND_VIDEO;
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    m_qwFileSize = ::GetFileAttributesExA(m_strPath, GetFileExInfoStandard, &attributes)
                       ? ((ULONGLONG)attributes.nFileSizeHigh << 32) | attributes.nFileSizeLow
                       : 0;
    // A linked set of files counts with all its parts.
    VIDEO_LINKED_FILE parts[16];
    const int count = uVideoGetLinkedFiles(m_strPath, parts, 16);
    if (count > 1) {
        m_qwFileSize = 0;
        for (int i = 0; i < count && i < 16; ++i)
            if (::GetFileAttributesExA(parts[i].szPath, GetFileExInfoStandard, &attributes))
                m_qwFileSize += ((ULONGLONG)attributes.nFileSizeHigh << 32) | attributes.nFileSizeLow;
    }
    // The user may move or delete the file while the project is open.
    uVideoCloseFile(m_hFile);
    m_hFile = nullptr;
    m_bOpened = TRUE;
    return TRUE;
}

BOOL CMediaObject::IsLinked() const {
    return !m_strPath.IsEmpty() && ::GetFileAttributesA(m_strPath) != INVALID_FILE_ATTRIBUTES;
}

double CMediaObject::GetSeconds() const {
    if (m_data.dwDurationDen == 0) return 0;
    return (double)m_data.dwFrameCount * m_data.dwDurationNum / m_data.dwDurationDen;
}

int CMediaObject::GetRateCode() const {
    if (m_nKind != MEDIA_KIND_VIDEO) return -1;
    const DWORD rate = m_data.dwFrameRate;
    if (rate == 30000) return 0;
    if (rate >= 29960 && rate <= 29980) return 1;
    if (rate == 25000) return 2;
    return 3;
}

BOOL CMediaObject::IsCompliant(int nDiscFormat, int nTvSystem) const {
    if (m_nKind != MEDIA_KIND_VIDEO) return FALSE;
    const VIDDATA& d = m_data;
    const int tv = tvSystemOf(d);
    if (tv < 0 || (nTvSystem != TV_SYSTEM_ANY && tv != nTvSystem)) return FALSE;
    const bool pal = tv == TV_SYSTEM_PAL;
    const bool program = d.dwStreamFormat == UVIDEO_SF_MPEG2_PROGRAM || d.dwStreamFormat == UVIDEO_SF_DVD_VOB;
    switch (nDiscFormat) {
    case DISC_FORMAT_DVD:
        // MPEG-2 in a program stream at a DVD size, within the DVD's rate.
        return program && d.dwVideoCodec == UVIDEO_VCODEC_MPEG2 && (d.dwProfileLevel & 0x0F) >= 8 &&
               (sizeIs(d, 720, pal ? 576 : 480) || sizeIs(d, 704, pal ? 576 : 480) || sizeIs(d, 352, pal ? 576 : 480) ||
                sizeIs(d, 352, pal ? 288 : 240)) &&
               d.dwMuxRate <= 10080000 && soundFits(d, nDiscFormat);
    case DISC_FORMAT_VCD:
        // MPEG-1 in a system stream at the Video CD's size and rates.
        return d.dwStreamFormat == UVIDEO_SF_MPEG1_SYSTEM && d.dwVideoCodec == UVIDEO_VCODEC_MPEG1 &&
               sizeIs(d, 352, pal ? 288 : 240) && d.dwVideoBitRate >= 1100000 && d.dwVideoBitRate <= 1200000 &&
               d.dwAudioStreams <= 1 && soundFits(d, nDiscFormat);
    case DISC_FORMAT_SVCD:
        return d.dwStreamFormat == UVIDEO_SF_MPEG2_PROGRAM && d.dwVideoCodec == UVIDEO_VCODEC_MPEG2 &&
               sizeIs(d, 480, pal ? 576 : 480) && d.dwMuxRate <= 2788800 && soundFits(d, nDiscFormat);
    default:
        return FALSE;
    }
}

const BITMAPINFOHEADER* CMediaObject::GetFrame(DWORD nFrame) {
    if (!m_bOpened || m_nKind == MEDIA_KIND_AUDIO || nFrame >= m_data.dwFrameCount) return nullptr;
    if (m_hFile == nullptr) {
        VIDDATA data = {sizeof(VIDDATA)};
        m_hFile = uVideoOpenFile(m_strPath, &data);
        if (m_hFile == nullptr) {
            m_strError = uVideoGetLastError();
            return nullptr;
        }
    }
    if (m_hRead == nullptr) {
        BITMAPINFOHEADER format = {sizeof(BITMAPINFOHEADER)};
        format.biWidth = 0;
        format.biHeight = 0;
        format.biPlanes = 1;
        format.biBitCount = 24;
        format.biCompression = BI_RGB;
        m_hRead = uVideoReadVideoBegin(m_hFile, &format, UVIDEO_READ_FRAMES);
        if (m_hRead == nullptr) {
            m_strError = uVideoGetLastError();
            return nullptr;
        }
    }
    BITMAPINFOHEADER* dib = nullptr;
    if (!uVideoReadVideo(m_hRead, nFrame, &dib, nullptr) || dib == nullptr) {
        m_strError = uVideoGetLastError();
        return nullptr;
    }
    const DWORD stride = ((dib->biWidth * 24 + 31) / 32) * 4;
    const size_t bytes = sizeof(BITMAPINFOHEADER) + (size_t)stride * (dib->biHeight < 0 ? -dib->biHeight : dib->biHeight);
    m_frame.assign((const BYTE*)dib, (const BYTE*)dib + bytes);
    return (const BITMAPINFOHEADER*)m_frame.data();
}
