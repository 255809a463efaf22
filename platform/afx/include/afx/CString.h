#pragma once
// Character string of the ANSI (MBCS) build.  Holds one pointer to its
// characters, which are always NUL-terminated, so a CString converts to
// LPCTSTR without copying.  Format() accepts CString arguments for "%s".

#include "afx/AfxDefs.h"
#include <utility>

class CString {
public:
    CString();
    CString(const CString& s);
    CString(CString&& s) noexcept;
    CString(LPCSTR psz);
    CString(LPCSTR pch, int nLength);
    CString(TCHAR ch, int nRepeat = 1);
    CString(const unsigned char* psz);
    ~CString();

    // Length in bytes.
    int GetLength() const;
    BOOL IsEmpty() const { return GetLength() == 0; }
    void Empty();

    TCHAR GetAt(int nIndex) const { return m_pchData[nIndex]; }
    TCHAR operator[](int nIndex) const { return m_pchData[nIndex]; }
    void SetAt(int nIndex, TCHAR ch);
    operator LPCTSTR() const { return m_pchData; }
    LPCTSTR GetString() const { return m_pchData; }

    const CString& operator=(const CString& s);
    const CString& operator=(CString&& s) noexcept;
    const CString& operator=(LPCSTR psz);
    const CString& operator=(TCHAR ch);
    const CString& operator=(const unsigned char* psz);

    const CString& operator+=(const CString& s);
    const CString& operator+=(LPCTSTR psz);
    const CString& operator+=(TCHAR ch);

    friend CString AFXAPI operator+(const CString& a, const CString& b);
    friend CString AFXAPI operator+(const CString& a, LPCTSTR b);
    friend CString AFXAPI operator+(LPCTSTR a, const CString& b);
    friend CString AFXAPI operator+(const CString& a, TCHAR b);
    friend CString AFXAPI operator+(TCHAR a, const CString& b);

    // Comparisons follow the multibyte rules of the current code page.
    int Compare(LPCTSTR psz) const;
    int CompareNoCase(LPCTSTR psz) const;
    int Collate(LPCTSTR psz) const;
    int CollateNoCase(LPCTSTR psz) const;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCTSTR lpszCharSet) const;
    CString SpanExcluding(LPCTSTR lpszCharSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    CString& TrimRight();
    CString& TrimRight(TCHAR chTarget);
    CString& TrimRight(LPCTSTR lpszTargets);
    CString& TrimLeft();
    CString& TrimLeft(TCHAR chTarget);
    CString& TrimLeft(LPCTSTR lpszTargets);
    CString& Trim() { TrimRight(); return TrimLeft(); }
    CString& Trim(TCHAR ch) { TrimRight(ch); return TrimLeft(ch); }
    CString& Trim(LPCTSTR psz) { TrimRight(psz); return TrimLeft(psz); }

    // Number of replacements / removals made.
    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR lpszOld, LPCTSTR lpszNew);
    int Remove(TCHAR chRemove);
    // New length.
    int Insert(int nIndex, TCHAR ch);
    int Insert(int nIndex, LPCTSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    // Byte index of the first match, or -1.
    int Find(TCHAR ch) const;
    int Find(TCHAR ch, int nStart) const;
    int Find(LPCTSTR lpszSub) const;
    int Find(LPCTSTR lpszSub, int nStart) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR lpszCharSet) const;

    // printf-style formatting; CString arguments may be passed as they are.
    template <class... Args>
    void Format(LPCTSTR lpszFormat, const Args&... args) {
        FormatRaw(lpszFormat, FormatArg(args)...);
    }
    template <class... Args>
    void Format(UINT nFormatID, const Args&... args) {
        CString strFormat;
        strFormat.LoadString(nFormatID);
        FormatRaw(strFormat, FormatArg(args)...);
    }
    void FormatV(LPCTSTR lpszFormat, va_list argList);
    // "%1".."%9" inserts as FormatMessage does.
    template <class... Args>
    void FormatMessage(LPCTSTR lpszFormat, const Args&... args) {
        FormatMessageRaw(lpszFormat, FormatArg(args)...);
    }
    template <class... Args>
    void FormatMessage(UINT nFormatID, const Args&... args) {
        CString strFormat;
        strFormat.LoadString(nFormatID);
        FormatMessageRaw(strFormat, FormatArg(args)...);
    }

    // Loads a string from the resource module (AfxGetResourceHandle), or
    // from hInstance when given; FALSE and empty when there is none.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    void AnsiToOem();
    void OemToAnsi();

    // Direct access to the characters: the buffer holds at least
    // nMinBufLength characters plus the terminator until ReleaseBuffer.
    LPTSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPTSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();
    LPTSTR LockBuffer() { return m_pchData; }
    void UnlockBuffer() {}
    int GetAllocLength() const;

    static LPCTSTR FormatArg(const CString& s) { return s.m_pchData; }
    template <class T>
    static const T& FormatArg(const T& v) { return v; }

private:
    struct Header {
        int nDataLength;
        int nAllocLength;
    };
    Header* GetHeader() const { return reinterpret_cast<Header*>(m_pchData) - 1; }
    // FALSE for the shared empty string of any module (no allocation).
    bool HasBuffer() const { return GetHeader()->nAllocLength > 0; }
    void AllocBuffer(int nLen);
    void Assign(LPCTSTR pch, int nLen);
    void Append(LPCTSTR pch, int nLen);
    void Release();
    void FormatRaw(LPCTSTR lpszFormat, ...);
    void FormatMessageRaw(LPCTSTR lpszFormat, ...);

    LPTSTR m_pchData;
};

inline bool AFXAPI operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool AFXAPI operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
inline bool AFXAPI operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool AFXAPI operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool AFXAPI operator!=(const CString& a, LPCTSTR b) { return a.Compare(b) != 0; }
inline bool AFXAPI operator!=(LPCTSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool AFXAPI operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool AFXAPI operator<(const CString& a, LPCTSTR b) { return a.Compare(b) < 0; }
inline bool AFXAPI operator<(LPCTSTR a, const CString& b) { return b.Compare(a) > 0; }
inline bool AFXAPI operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool AFXAPI operator>(const CString& a, LPCTSTR b) { return a.Compare(b) > 0; }
inline bool AFXAPI operator>(LPCTSTR a, const CString& b) { return b.Compare(a) < 0; }
inline bool AFXAPI operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool AFXAPI operator<=(const CString& a, LPCTSTR b) { return a.Compare(b) <= 0; }
inline bool AFXAPI operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
inline bool AFXAPI operator>=(const CString& a, LPCTSTR b) { return a.Compare(b) >= 0; }

// Replaces "%1" (and "%2") in the string resource nIDS with the arguments.
void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);
// Replaces "%1".."%9" in lpszFormat with the nString strings.
void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz,
                             int nString);
// Loads a string resource into a buffer; the length copied, 0 when missing.
int AFXAPI AfxLoadString(UINT nIDS, LPTSTR lpszBuf, UINT nMaxBuf = 256);
// Sub-string number iSubString of lpszFullString split at chSep.
BOOL AFXAPI AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString,
                                TCHAR chSep = '\n');
