// A media file read through Q32VIDEO.

#include "MediaCore/CMediaObject.h"

#include <math.h>
#include <string.h>

#include "mpegcodec/MpegCodec.h"


CMediaObject::CMediaObject()
    : m_hFile(nullptr), m_hRead(nullptr), m_data(), m_bOpened(FALSE), m_nKind(MEDIA_KIND_NONE), m_nRotation(0), m_qwFileSize(0) {}

CMediaObject::~CMediaObject() { Close(); }

// Ends the reader before closing the file it reads from. Nulling both handles lets a second call
// do nothing and makes GetFrame open them afresh.
void CMediaObject::Close() {
    if (m_hRead != nullptr) uVideoReadVideoEnd(m_hRead);
    if (m_hFile != nullptr) uVideoCloseFile(m_hFile);
    m_hRead = nullptr;
    m_hFile = nullptr;
}

// Reads the file's data into m_data and closes it again, so later questions about length, rate and
// size need no open file. A failed call leaves the kind at none, and the error text is never
// empty.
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
    // The sum starts again at 0, so the listed parts alone make it up. A part whose attributes
    // cannot be read adds nothing, and at most 16 parts count.
    if (count > 1) {
        m_qwFileSize = 0;
        for (int i = 0; i < count && i < 16; ++i)
            if (::GetFileAttributesExA(parts[i].szPath, GetFileExInfoStandard, &attributes))
                m_qwFileSize += ((ULONGLONG)attributes.nFileSizeHigh << 32) | attributes.nFileSizeLow;
    }
    // The user may move or delete the file while the project is open.
    uVideoCloseFile(m_hFile);
    // GetFrame takes the null handle as the sign to open the file again; m_bOpened, not the
    // handle, records that Open succeeded.
    m_hFile = nullptr;
    m_bOpened = TRUE;
    return TRUE;
}

BOOL CMediaObject::IsLinked() const {
    return !m_strPath.IsEmpty() && ::GetFileAttributesA(m_strPath) != INVALID_FILE_ATTRIBUTES;
}

double CMediaObject::GetSeconds() const {
    // The denominator is 0 until a file has been read, as m_data starts zeroed.
    if (m_data.dwDurationDen == 0) return 0;
    return (double)m_data.dwFrameCount * m_data.dwDurationNum / m_data.dwDurationDen;
}

int CMediaObject::GetRateCode() const {
    if (m_nKind != MEDIA_KIND_VIDEO) return -1;
    // The rate is in thousandths of a frame a second: 29.97 comes as 29970 and gives code 1, with
    // 10 either way for rounding, while 25000 and 30000 must match exactly.
    const DWORD rate = m_data.dwFrameRate;
    if (rate == 30000) return 0;
    if (rate >= 29960 && rate <= 29980) return 1;
    if (rate == 25000) return 2;
    return 3;
}

CString CMediaObject::GetComplianceProblem(int nDiscFormat, int nTvSystem, BOOL bMpegAudioNtsc) const {
    if (m_nKind != MEDIA_KIND_VIDEO) return "it is no video";
    const bool pal = m_data.dwFrameRate == 25000;
    // At this step any rate but 25000 counts as not PAL: 24000 passes for NTSC and is left to the
    // format check below.
    if (nTvSystem != TV_SYSTEM_ANY && (nTvSystem == TV_SYSTEM_PAL) != pal)
        return nTvSystem == TV_SYSTEM_PAL ? "it is not PAL video (25 frames a second)" : "it is not NTSC video (29.97 frames a second)";
    const mpegcodec::DiscFormat format = nDiscFormat == DISC_FORMAT_VCD    ? mpegcodec::DiscFormat::Vcd
                                         : nDiscFormat == DISC_FORMAT_SVCD ? mpegcodec::DiscFormat::Svcd
                                                                           : mpegcodec::DiscFormat::Dvd;
    return mpegcodec::ComplianceProblem(format, m_data, bMpegAudioNtsc != FALSE).c_str();
}

BOOL CMediaObject::IsCompliant(int nDiscFormat, int nTvSystem, BOOL bMpegAudioNtsc) const {
    // An empty problem text is what means compliant, so GetComplianceProblem must return text for
    // every refusal.
    return GetComplianceProblem(nDiscFormat, nTvSystem, bMpegAudioNtsc).IsEmpty();
}

// Opens file and reader on the first call and keeps both until Close, so further frames skip that
// work. The picture returned lies in m_frame and holds only until the next frame is read.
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
    // Rows are padded to 4 bytes: a width of 5 is 120 bits, which rounds up to 4 units of 32 bits,
    // so 16 bytes.
    const DWORD stride = ((dib->biWidth * 24 + 31) / 32) * 4;
    // A negative height marks rows stored top-down; the size needs its magnitude.
    const size_t bytes = sizeof(BITMAPINFOHEADER) + (size_t)stride * (dib->biHeight < 0 ? -dib->biHeight : dib->biHeight);
    m_frame.assign((const BYTE*)dib, (const BYTE*)dib + bytes);
    return (const BITMAPINFOHEADER*)m_frame.data();
}
