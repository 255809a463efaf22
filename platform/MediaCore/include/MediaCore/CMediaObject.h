#pragma once
// A media file of a project: a video, a picture or a sound, read through
// Q32VIDEO.  It tells its length in frames, its frame rate, its picture and
// sound, whether a disc format takes it as it is, and gives any frame as a
// 24-bit DIB.  A file that cannot be decoded is refused with a text that
// names it.

#include <windows.h>

#include <vector>

#include "MediaCore/MediaTypes.h"
#include "Q32VIDEO.h"
#include "afx/CString.h"

class CMediaObject {
public:
    CMediaObject();
    ~CMediaObject();
    CMediaObject(const CMediaObject&) = delete;
    CMediaObject& operator=(const CMediaObject&) = delete;

    // Reads the file's description; FALSE (fnGetLastError says why and names
    // the file) when it cannot be read or decoded.
    BOOL Open(LPCTSTR lpszPath);
    void Close();
    BOOL IsOpen() const { return m_bOpened; }
    // The file still exists where it was opened.
    BOOL IsLinked() const;

    const CString& GetPath() const { return m_strPath; }
    int GetKind() const { return m_nKind; }            // MEDIA_KIND_*
    const VIDDATA& GetVidData() const { return m_data; }
    DWORD GetWidth() const { return m_data.dwWidth; }
    DWORD GetHeight() const { return m_data.dwHeight; }
    // Frames (a picture: 1; a sound: its samples).
    DWORD GetFrameCount() const { return m_data.dwFrameCount; }
    // One frame lasts num / den seconds.
    DWORD GetDurationNum() const { return m_data.dwDurationNum; }
    DWORD GetDurationDen() const { return m_data.dwDurationDen; }
    // The length in seconds.
    double GetSeconds() const;
    // The frame-rate code of the disc models: 0 30, 1 29.97, 2 25, 3 24
    // frames a second (other rates: 3), -1 a picture or a sound.
    int GetRateCode() const;
    ULONGLONG GetFileSize() const { return m_qwFileSize; }
    // Quarter turns a picture is shown rotated by (0 to 3).
    int GetRotation() const { return m_nRotation; }
    void SetRotation(int nQuarterTurns) { m_nRotation = ((nQuarterTurns % 4) + 4) % 4; }
    // A picture's own path (the file itself for a picture, else empty).
    CString GetImagePath() const { return m_nKind == MEDIA_KIND_IMAGE ? m_strPath : CString(); }

    // Whether the disc format takes the file as it is (no conversion):
    // DISC_FORMAT_DVD, _VCD or _SVCD; tvSystem TV_SYSTEM_PAL or _NTSC (or
    // TV_SYSTEM_ANY); an NTSC DVD takes MPEG audio only with
    // bMpegAudioNtsc.  The reason when it does not (the format's rules are
    // the MPEG codec library's, the same the conversion follows).
    BOOL IsCompliant(int nDiscFormat, int nTvSystem = TV_SYSTEM_ANY, BOOL bMpegAudioNtsc = FALSE) const;
    CString GetComplianceProblem(int nDiscFormat, int nTvSystem = TV_SYSTEM_ANY, BOOL bMpegAudioNtsc = FALSE) const;

    // Frame nFrame as a 24-bit DIB (header and rows from the bottom), valid
    // until the next call on the object; NULL when it cannot be read.  The
    // file is kept open from the first frame read until Close (opening
    // only reads its description and lets it go).
    const BITMAPINFOHEADER* GetFrame(DWORD nFrame);

    const CString& GetLastError() const { return m_strError; }

private:
    CString m_strPath;
    CString m_strError;
    HVIDEOFILE m_hFile;
    HVIDEOREAD m_hRead;
    VIDDATA m_data;
    BOOL m_bOpened;
    int m_nKind;
    int m_nRotation;
    ULONGLONG m_qwFileSize;
    std::vector<BYTE> m_frame;
};
