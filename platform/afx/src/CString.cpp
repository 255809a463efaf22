// CString: one pointer to NUL-terminated characters preceded by a header
// with the length and the allocated size.  Copies are deep, so strings can
// be used from several threads without shared counts.

#include "afx/CString.h"
#include "afx/CException.h"
#include "AfxState.h"
#include <mbstring.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {
// The shared empty string: a header with zero length and no allocation.
// Whether a string owns its buffer is read from the header (an allocated
// buffer always holds at least one character), never from this object's
// address: a string may have been made empty by another module's copy of
// the library (a static library linked into two modules that pass strings
// by value), and its sentinel must not be freed here.
struct EmptyString {
    // These two fields and the characters after them mirror the layout of an allocated string, so
    // GetLength and HasBuffer work on the empty string without a special case.
    int nDataLength = 0;
    int nAllocLength = 0;
    TCHAR data[4] = {0, 0, 0, 0};
};
EmptyString g_empty;
LPTSTR EmptyData() { return g_empty.data; }
}  // namespace

CString::CString() : m_pchData(EmptyData()) {}

// Starting from the empty string gives Assign a valid header to inspect before it allocates.
CString::CString(const CString& s) : m_pchData(EmptyData()) { Assign(s.m_pchData, s.GetLength()); }

// The buffer changes hands without an allocation, and the source is left as a usable empty string.
CString::CString(CString&& s) noexcept : m_pchData(s.m_pchData) { s.m_pchData = EmptyData(); }

CString::CString(LPCSTR psz) : m_pchData(EmptyData()) {
    // A pointer whose value fits in 16 bits is taken as a string resource ID, as made by
    // MAKEINTRESOURCE. A null pointer, or an ID that cannot be loaded, leaves the string empty.
    if (psz != nullptr && IS_INTRESOURCE(psz)) {
        LoadString((UINT)(UINT_PTR)psz);
    } else if (psz != nullptr) {
        Assign(psz, (int)strlen(psz));
    }
}

CString::CString(LPCSTR pch, int nLength) : m_pchData(EmptyData()) {
    if (pch != nullptr && nLength > 0) Assign(pch, nLength);
}

CString::CString(TCHAR ch, int nRepeat) : m_pchData(EmptyData()) {
    if (nRepeat > 0) {
        // AllocBuffer sets the length and terminator, so only the characters remain to be filled.
        AllocBuffer(nRepeat);
        memset(m_pchData, ch, nRepeat);
    }
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::~CString() { Release(); }

// The string points at the shared empty data afterwards, so a second Release does nothing and the
// object stays usable.
void CString::Release() {
    if (HasBuffer()) free(GetHeader());
    m_pchData = EmptyData();
}

// Makes a buffer of nLen characters (length set, terminated).
void CString::AllocBuffer(int nLen) {
    if (nLen <= 0) {
        Release();
        return;
    }
    // An existing buffer that is large enough is reused, even when the new text is shorter. The
    // caller must fill all nLen characters, as old contents are not kept in any meaningful way.
    if (HasBuffer() && GetHeader()->nAllocLength >= nLen) {
        GetHeader()->nDataLength = nLen;
        m_pchData[nLen] = 0;
        return;
    }
    // The old text is freed before the new block is requested, so if the allocation throws, the
    // string is left empty.
    Release();
    // The extra character is for the terminator, which nAllocLength does not count.
    Header* h = static_cast<Header*>(malloc(sizeof(Header) + nLen + 1));
    if (h == nullptr) AfxThrowMemoryException();
    h->nDataLength = nLen;
    h->nAllocLength = nLen;
    m_pchData = reinterpret_cast<LPTSTR>(h + 1);
    m_pchData[nLen] = 0;
}

void CString::Assign(LPCTSTR pch, int nLen) {
    if (nLen <= 0) {
        Empty();
        return;
    }
    // The source may lie inside this string.
    if (pch >= m_pchData && pch <= m_pchData + GetLength()) {
        // Assigning part of a string to itself goes through a copy, because AllocBuffer may free
        // or cut the source before it is read. Taking 3 characters from offset 2 of "abcdef" first
        // saves "cde".
        CString copy(pch, nLen);
        *this = std::move(copy);
        return;
    }
    AllocBuffer(nLen);
    memcpy(m_pchData, pch, nLen);
}

void CString::Append(LPCTSTR pch, int nLen) {
    if (nLen <= 0) return;
    int nOld = GetLength();
    // The text is extended in place only when it fits and the source lies outside this string.
    // Otherwise a new block is built.
    if (HasBuffer() && GetHeader()->nAllocLength >= nOld + nLen &&
        !(pch >= m_pchData && pch <= m_pchData + nOld)) {
        memcpy(m_pchData + nOld, pch, nLen);
        GetHeader()->nDataLength = nOld + nLen;
        m_pchData[nOld + nLen] = 0;
        return;
    }
    int nAlloc = nOld + nLen;
    // Joining 10 and 10 characters needs 20 and reserves 30, so the next 10 fit without another
    // allocation.
    nAlloc += nAlloc / 2;  // room to grow when appending repeatedly
    Header* h = static_cast<Header*>(malloc(sizeof(Header) + nAlloc + 1));
    if (h == nullptr) AfxThrowMemoryException();
    LPTSTR p = reinterpret_cast<LPTSTR>(h + 1);
    memcpy(p, m_pchData, nOld);
    memcpy(p + nOld, pch, nLen);
    p[nOld + nLen] = 0;
    h->nDataLength = nOld + nLen;
    h->nAllocLength = nAlloc;
    // The old buffer is freed only after both copies, which is what makes appending a string to
    // itself work.
    Release();
    m_pchData = p;
}

int CString::GetLength() const { return GetHeader()->nDataLength; }
int CString::GetAllocLength() const { return GetHeader()->nAllocLength; }

void CString::Empty() { Release(); }

void CString::SetAt(int nIndex, TCHAR ch) {
    // An index equal to the length is refused, which protects the terminator. It also means the
    // shared empty data is never written through here.
    if (nIndex < 0 || nIndex >= GetLength()) AfxThrowInvalidArgException();
    m_pchData[nIndex] = ch;
}

const CString& CString::operator=(const CString& s) {
    if (this != &s) Assign(s.m_pchData, s.GetLength());
    return *this;
}

const CString& CString::operator=(CString&& s) noexcept {
    // Without this test, moving a string onto itself would release its text and leave it empty.
    if (this != &s) {
        Release();
        m_pchData = s.m_pchData;
        s.m_pchData = EmptyData();
    }
    return *this;
}

// Unlike the constructor, this treats every non-null pointer as text and never as a resource ID.
const CString& CString::operator=(LPCSTR psz) {
    if (psz == nullptr) Empty();
    else Assign(psz, (int)strlen(psz));
    return *this;
}

const CString& CString::operator=(TCHAR ch) {
    Assign(&ch, 1);
    return *this;
}

const CString& CString::operator=(const unsigned char* psz) { return *this = reinterpret_cast<LPCSTR>(psz); }

const CString& CString::operator+=(const CString& s) {
    Append(s.m_pchData, s.GetLength());
    return *this;
}

const CString& CString::operator+=(LPCTSTR psz) {
    if (psz != nullptr) Append(psz, (int)strlen(psz));
    return *this;
}

const CString& CString::operator+=(TCHAR ch) {
    Append(&ch, 1);
    return *this;
}

CString AFXAPI operator+(const CString& a, const CString& b) {
    CString s(a);
    s += b;
    return s;
}
CString AFXAPI operator+(const CString& a, LPCTSTR b) {
    CString s(a);
    s += b;
    return s;
}
// The left operand passes through the LPCSTR constructor, so null counts as empty and a resource
// ID is loaded as its string.
CString AFXAPI operator+(LPCTSTR a, const CString& b) {
    CString s(a);
    s += b;
    return s;
}
CString AFXAPI operator+(const CString& a, TCHAR b) {
    CString s(a);
    s += b;
    return s;
}
CString AFXAPI operator+(TCHAR a, const CString& b) {
    CString s(a, 1);
    s += b;
    return s;
}

// A null argument compares as an empty string. The comparison follows the multibyte code page and
// ends at the first NUL, even if the stored length goes further.
int CString::Compare(LPCTSTR psz) const {
    return _mbscmp((const unsigned char*)m_pchData, (const unsigned char*)(psz ? psz : ""));
}
int CString::CompareNoCase(LPCTSTR psz) const {
    return _mbsicmp((const unsigned char*)m_pchData, (const unsigned char*)(psz ? psz : ""));
}
int CString::Collate(LPCTSTR psz) const {
    // CompareString returns 1, 2 or 3 for less, equal or greater, so subtracting 2 gives the usual
    // -1, 0 or 1. Its failure value of 0 comes out as -2.
    return CompareString(LOCALE_USER_DEFAULT, 0, m_pchData, -1, psz ? psz : "", -1) - 2;
}
int CString::CollateNoCase(LPCTSTR psz) const {
    return CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, m_pchData, -1, psz ? psz : "", -1) - 2;
}

// Out-of-range starts are left to the two-argument form. For a length of 5, a start of -2 asks for
// 7 characters and is cut to the whole string, while a start of 8 asks for -3 and gives an empty
// one.
CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - nFirst); }

CString CString::Mid(int nFirst, int nCount) const {
    int nLen = GetLength();
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    // The start is limited before the count so that nLen - nFirst cannot be negative. Positions
    // and counts are in bytes, so a caller can split a double-byte character.
    if (nFirst > nLen) nFirst = nLen;
    if (nCount > nLen - nFirst) nCount = nLen - nFirst;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const {
    if (nCount < 0) nCount = 0;
    if (nCount > GetLength()) nCount = GetLength();
    return CString(m_pchData, nCount);
}

CString CString::Right(int nCount) const {
    int nLen = GetLength();
    if (nCount < 0) nCount = 0;
    if (nCount > nLen) nCount = nLen;
    return CString(m_pchData + nLen - nCount, nCount);
}

// The length of the leading run becomes the count for Left: no match gives an empty string and a
// full match gives the whole text.
CString CString::SpanIncluding(LPCTSTR lpszCharSet) const {
    return Left((int)_mbsspn((const unsigned char*)m_pchData, (const unsigned char*)lpszCharSet));
}

CString CString::SpanExcluding(LPCTSTR lpszCharSet) const {
    return Left((int)_mbscspn((const unsigned char*)m_pchData, (const unsigned char*)lpszCharSet));
}

CString& CString::MakeUpper() {
    // The length test keeps the shared empty string away from a function that modifies its
    // argument in place.
    if (GetLength() > 0) _mbsupr((unsigned char*)m_pchData);
    return *this;
}

CString& CString::MakeLower() {
    if (GetLength() > 0) _mbslwr((unsigned char*)m_pchData);
    return *this;
}

CString& CString::MakeReverse() {
    if (GetLength() > 0) _mbsrev((unsigned char*)m_pchData);
    return *this;
}

namespace {
// Byte index just past the last character of s not in the set (or not
// whitespace when the set is null), honouring lead bytes.
int TrimRightEnd(LPCTSTR s, int nLen, LPCTSTR set, TCHAR ch) {
    // The scan runs forward because a trail byte cannot be reliably recognised from the right.
    // nEnd moves only past characters that are kept, so for "ab  " it reaches 2 and stays there
    // through the spaces.
    int nEnd = 0;
    for (int i = 0; i < nLen;) {
        // A lead byte in the last position has no partner and is handled as a single byte.
        int n = IsDBCSLeadByte((BYTE)s[i]) && i + 1 < nLen ? 2 : 1;
        bool trim;
        // Double-byte characters are never trimmed, even if one of their bytes matches a target.
        if (n == 2) trim = false;
        else if (set != nullptr) trim = strchr(set, s[i]) != nullptr && s[i] != 0;
        else if (ch != 0) trim = s[i] == ch;
        else trim = isspace((BYTE)s[i]) != 0;
        i += n;
        if (!trim) nEnd = i;
    }
    return nEnd;
}
// Returns the index of the first character to keep, so "  ab" gives 2 when trimming whitespace. A
// null set with a zero ch selects whitespace, as in TrimRightEnd.
int TrimLeftStart(LPCTSTR s, int nLen, LPCTSTR set, TCHAR ch) {
    int i = 0;
    while (i < nLen) {
        // A lead byte begins a double-byte character, which is always kept, so trimming ends
        // there.
        if (IsDBCSLeadByte((BYTE)s[i])) break;
        bool trim;
        if (set != nullptr) trim = strchr(set, s[i]) != nullptr;
        else if (ch != 0) trim = s[i] == ch;
        else trim = isspace((BYTE)s[i]) != 0;
        if (!trim) break;
        i++;
    }
    return i;
}
}  // namespace

CString& CString::TrimRight() {
    *this = Left(TrimRightEnd(m_pchData, GetLength(), nullptr, 0));
    return *this;
}
CString& CString::TrimRight(TCHAR chTarget) {
    *this = Left(TrimRightEnd(m_pchData, GetLength(), nullptr, chTarget));
    return *this;
}
// A null target list becomes an empty set, which trims nothing. Passing null through would select
// whitespace trimming instead.
CString& CString::TrimRight(LPCTSTR lpszTargets) {
    *this = Left(TrimRightEnd(m_pchData, GetLength(), lpszTargets ? lpszTargets : "", 0));
    return *this;
}
CString& CString::TrimLeft() {
    *this = Mid(TrimLeftStart(m_pchData, GetLength(), nullptr, 0));
    return *this;
}
CString& CString::TrimLeft(TCHAR chTarget) {
    *this = Mid(TrimLeftStart(m_pchData, GetLength(), nullptr, chTarget));
    return *this;
}
CString& CString::TrimLeft(LPCTSTR lpszTargets) {
    *this = Mid(TrimLeftStart(m_pchData, GetLength(), lpszTargets ? lpszTargets : "", 0));
    return *this;
}

int CString::Replace(TCHAR chOld, TCHAR chNew) {
    int nCount = 0;
    if (chOld == chNew) return 0;
    for (int i = 0; i < GetLength(); i++) {
        if (IsDBCSLeadByte((BYTE)m_pchData[i])) {
            // The trail byte is skipped because it can have the same value as chOld without being
            // that character.
            i++;
            continue;
        }
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            nCount++;
        }
    }
    return nCount;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew) {
    int nOldLen = lpszOld ? (int)strlen(lpszOld) : 0;
    // An empty search text would match at the same place forever, so it is refused.
    if (nOldLen == 0) return 0;
    int nNewLen = lpszNew ? (int)strlen(lpszNew) : 0;
    CString result;
    int nCount = 0;
    int nStart = 0;
    for (;;) {
        // The search runs over the original text, so inserted text is never searched again.
        // Replacing "X" by "YY" in "aXbX" builds "aYYbYY" and returns 2.
        int nFound = Find(lpszOld, nStart);
        if (nFound < 0) break;
        result.Append(m_pchData + nStart, nFound - nStart);
        result.Append(lpszNew, nNewLen);
        nStart = nFound + nOldLen;
        nCount++;
    }
    // With no match the string and its buffer stay as they were. Otherwise the tail after the last
    // match is added before the result takes over.
    if (nCount > 0) {
        result.Append(m_pchData + nStart, GetLength() - nStart);
        *this = std::move(result);
    }
    return nCount;
}

int CString::Remove(TCHAR chRemove) {
    int nLen = GetLength();
    int nDst = 0;
    for (int i = 0; i < nLen; i++) {
        // Both bytes of a double-byte character are copied together, so a trail byte equal to
        // chRemove survives.
        if (IsDBCSLeadByte((BYTE)m_pchData[i]) && i + 1 < nLen) {
            m_pchData[nDst++] = m_pchData[i++];
            m_pchData[nDst++] = m_pchData[i];
            continue;
        }
        // nDst never passes i, so the text can be compacted in its own buffer. Removing '-' from
        // "a-b-c" ends with nDst at 3 and returns 2.
        if (m_pchData[i] != chRemove) m_pchData[nDst++] = m_pchData[i];
    }
    int nRemoved = nLen - nDst;
    // An empty string has nothing removed, so its shared header is not written.
    if (nRemoved > 0) {
        GetHeader()->nDataLength = nDst;
        m_pchData[nDst] = 0;
    }
    return nRemoved;
}

int CString::Insert(int nIndex, TCHAR ch) { return Insert(nIndex, CString(ch, 1)); }

int CString::Insert(int nIndex, LPCTSTR pstr) {
    if (nIndex < 0) nIndex = 0;
    if (nIndex > GetLength()) nIndex = GetLength();
    // The result is built separately, so pstr may point into this string. Inserting "cd" at 2 in
    // "abef" joins "ab", "cd" and "ef" and returns 6.
    CString s = Left(nIndex);
    s += pstr;
    s += Mid(nIndex);
    *this = std::move(s);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount) {
    if (nIndex < 0) nIndex = 0;
    int nLen = GetLength();
    if (nCount > 0 && nIndex < nLen) {
        // Limiting the count by subtraction avoids overflow when a caller passes a huge count to
        // delete to the end. Deleting 3 from index 2 of "abcdef" joins "ab" and "f".
        if (nCount > nLen - nIndex) nCount = nLen - nIndex;
        *this = Left(nIndex) + Mid(nIndex + nCount);
    }
    return GetLength();
}

int CString::Find(TCHAR ch) const { return Find(ch, 0); }

// The result counts from the beginning of the string, not from nStart: finding 'b' from 2 in
// "abcabc" gives 4. nStart must fall on a character boundary, or a trail byte would be read as a
// character.
int CString::Find(TCHAR ch, int nStart) const {
    if (nStart < 0 || nStart >= GetLength()) return -1;
    const unsigned char* p = _mbschr((const unsigned char*)m_pchData + nStart, (BYTE)ch);
    return p == nullptr ? -1 : (int)((LPCTSTR)p - m_pchData);
}

int CString::Find(LPCTSTR lpszSub) const { return Find(lpszSub, 0); }

int CString::Find(LPCTSTR lpszSub, int nStart) const {
    // A start equal to the length is accepted here, unlike in the single-character search, and
    // there an empty search text is found at the end.
    if (lpszSub == nullptr || nStart < 0 || nStart > GetLength()) return -1;
    const unsigned char* p = _mbsstr((const unsigned char*)m_pchData + nStart, (const unsigned char*)lpszSub);
    return p == nullptr ? -1 : (int)((LPCTSTR)p - m_pchData);
}

int CString::ReverseFind(TCHAR ch) const {
    const unsigned char* p = _mbsrchr((const unsigned char*)m_pchData, (BYTE)ch);
    return p == nullptr ? -1 : (int)((LPCTSTR)p - m_pchData);
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const {
    const unsigned char* p = _mbspbrk((const unsigned char*)m_pchData, (const unsigned char*)lpszCharSet);
    return p == nullptr ? -1 : (int)((LPCTSTR)p - m_pchData);
}

void CString::FormatV(LPCTSTR lpszFormat, va_list argList) {
    if (lpszFormat == nullptr) {
        Empty();
        return;
    }
    va_list args;
    // Measuring consumes an argument list, so it works on a copy and leaves argList for the second
    // pass that writes the text.
    va_copy(args, argList);
    int n = vsnprintf(nullptr, 0, lpszFormat, args);
    va_end(args);
    // Both a formatting error and an empty result leave the string empty.
    if (n <= 0) {
        Empty();
        return;
    }
    // The arguments may point at this string's own text, as when a string is formatted into
    // itself, so the old buffer must survive until the output is complete.
    CString result;
    result.AllocBuffer(n);
    vsnprintf(result.m_pchData, n + 1, lpszFormat, argList);
    *this = std::move(result);
}

void CString::FormatRaw(LPCTSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::FormatMessageRaw(LPCTSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    LPTSTR pBuf = nullptr;
    // With the allocate flag the system creates the buffer and stores its address in pBuf, which
    // is why the address of pBuf is passed. Inserts use the numbered %1 style rather than printf
    // order.
    DWORD n = ::FormatMessage(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, lpszFormat, 0, 0,
                              (LPTSTR)&pBuf, 0, &args);
    va_end(args);
    if (n == 0 || pBuf == nullptr) {
        Empty();
        return;
    }
    Assign(pBuf, (int)n);
    // Assign has made its own copy, and memory from FormatMessage must be returned with LocalFree.
    LocalFree(pBuf);
}

namespace {
// Copies string nID of hInst into rString; FALSE when it is missing.
BOOL LoadStringFrom(HINSTANCE hInst, UINT nID, CString& rString) {
    // A string table block holds 16 counted strings; read the length first
    // so that strings of any size load whole.
    HRSRC hRes = ::FindResource(hInst, MAKEINTRESOURCE((nID >> 4) + 1), RT_STRING);
    if (hRes == nullptr) return FALSE;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
    const WORD* p = hGlobal ? static_cast<const WORD*>(::LockResource(hGlobal)) : nullptr;
    if (p == nullptr) return FALSE;
    // Each entry is a length word followed by that many wide characters, so stepping over one
    // means 1 + *p words. ID 100 lies in block 7, since 100 >> 4 is 6, and at entry 4, since 100 &
    // 15 is 4.
    for (UINT i = 0; i < (nID & 15); i++) p += 1 + *p;
    int nChars = *p;
    // Unused slots in a block have length zero, so an empty entry counts as missing.
    if (nChars == 0) return FALSE;
    // The first conversion only measures the size in bytes. Resource strings have no terminator,
    // so both calls pass nChars, and ReleaseBuffer later sets the length and adds the NUL.
    int nBytes = WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)(p + 1), nChars, nullptr, 0, nullptr, nullptr);
    LPTSTR buf = rString.GetBuffer(nBytes);
    WideCharToMultiByte(CP_ACP, 0, (LPCWSTR)(p + 1), nChars, buf, nBytes, nullptr, nullptr);
    rString.ReleaseBuffer(nBytes);
    return TRUE;
}
}  // namespace

BOOL CString::LoadString(UINT nID) {
    // Modules are tried in the order given and the first one holding the string wins. If none has
    // it, the previous text is cleared.
    for (HINSTANCE h : AfxResourceSearchOrder())
        if (LoadStringFrom(h, nID, *this)) return TRUE;
    Empty();
    return FALSE;
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID) {
    if (LoadStringFrom(hInstance, nID, *this)) return TRUE;
    Empty();
    return FALSE;
}

void CString::AnsiToOem() {
    // The conversion is byte for byte and can run in place. The counted form also converts text
    // past an embedded NUL.
    if (GetLength() > 0) ::CharToOemBuff(m_pchData, m_pchData, GetLength());
}

void CString::OemToAnsi() {
    if (GetLength() > 0) ::OemToCharBuff(m_pchData, m_pchData, GetLength());
}

// Returns a writable buffer with room for nMinBufLength characters plus the terminator, keeping
// the current text. After writing, the caller calls ReleaseBuffer so the stored length matches.
// The pointer is good only until the string reallocates or releases its buffer.
LPTSTR CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength < 0) nMinBufLength = 0;
    int nLen = GetLength();
    // A string without its own buffer gets one even for a minimum of 0, so callers never write
    // into the shared empty data.
    if (!HasBuffer() || GetHeader()->nAllocLength < nMinBufLength) {
        int nAlloc = nMinBufLength > nLen ? nMinBufLength : nLen;
        if (nAlloc == 0) nAlloc = 1;  // a writable buffer even for an empty string
        Header* h = static_cast<Header*>(malloc(sizeof(Header) + nAlloc + 1));
        if (h == nullptr) AfxThrowMemoryException();
        LPTSTR p = reinterpret_cast<LPTSTR>(h + 1);
        // One more than the length is copied to bring the terminator along.
        memcpy(p, m_pchData, nLen + 1);
        h->nDataLength = nLen;
        h->nAllocLength = nAlloc;
        Release();
        m_pchData = p;
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    if (!HasBuffer()) return;
    Header* h = GetHeader();
    // A negative length means the text is measured up to its NUL. The search stops at the
    // allocated size in case the caller filled the buffer without terminating it.
    if (nNewLength < 0) nNewLength = (int)strnlen(m_pchData, h->nAllocLength);
    // A length beyond the buffer is cut to its size: with 10 allocated, 15 becomes 10.
    if (nNewLength > h->nAllocLength) nNewLength = h->nAllocLength;
    h->nDataLength = nNewLength;
    m_pchData[nNewLength] = 0;
}

LPTSTR CString::GetBufferSetLength(int nNewLength) {
    // This may move the text to a larger block. Characters between the old and new length are not
    // initialised, so the caller has to fill them.
    GetBuffer(nNewLength);
    if (HasBuffer()) {
        GetHeader()->nDataLength = nNewLength;
        m_pchData[nNewLength] = 0;
    }
    return m_pchData;
}

void CString::FreeExtra() {
    if (HasBuffer() && GetHeader()->nAllocLength != GetLength()) {
        // A fresh copy is allocated at exactly the text's length, so 20 characters in a block of
        // 30 shrink to 20. If the text is empty, the block is given up altogether.
        CString copy(m_pchData, GetLength());
        *this = std::move(copy);
    }
}

void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString) {
    CString result;
    for (LPCTSTR p = lpszFormat; p != nullptr && *p != 0;) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int i = p[1] - '1';
            // A placeholder with a missing or null argument disappears from the output. A '%' not
            // followed by 1 to 9 is copied as ordinary text.
            if (i < nString && rglpsz[i] != nullptr) result += rglpsz[i];
            p += 2;
        } else if (IsDBCSLeadByte((BYTE)*p) && p[1] != 0) {
            // The pair is copied whole, so its trail byte is not examined as a character of its
            // own.
            result += CString(p, 2);
            p += 2;
        } else {
            result += *p++;
        }
    }
    // The destination is replaced last, so the format and the arguments may point into rString.
    rString = std::move(result);
}

void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) {
    CString strFormat;
    // If the resource is missing, the format is empty and so is rString. AfxFormatString2 behaves
    // the same way.
    strFormat.LoadString(nIDS);
    AfxFormatStrings(rString, strFormat, &lpsz1, 1);
}

void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) {
    CString strFormat;
    strFormat.LoadString(nIDS);
    LPCTSTR args[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, strFormat, args, 2);
}

int AFXAPI AfxLoadString(UINT nIDS, LPTSTR lpszBuf, UINT nMaxBuf) {
    if (lpszBuf == nullptr || nMaxBuf == 0) return 0;
    CString s;
    s.LoadString(nIDS);
    // nMaxBuf includes the terminator, so longer text is cut. "Hello" in a buffer of 5 becomes
    // "Hell" and the function returns 4.
    lstrcpyn(lpszBuf, s, (int)nMaxBuf);
    return (int)strlen(lpszBuf);
}

BOOL AFXAPI AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep) {
    // rString is emptied before the source is read, so lpszFullString must not point into it.
    rString.Empty();
    if (lpszFullString == nullptr) return FALSE;
    // Each pass skips one field. For "a;b;c" and index 1, one pass leaves "b;c", and the next
    // separator ends the field at "b". Running out of separators returns FALSE.
    while (iSubString--) {
        lpszFullString = strchr(lpszFullString, chSep);
        if (lpszFullString == nullptr) return FALSE;
        lpszFullString++;
    }
    LPCTSTR pEnd = strchr(lpszFullString, chSep);
    int nLen = pEnd == nullptr ? (int)strlen(lpszFullString) : (int)(pEnd - lpszFullString);
    // An empty field is still a field: index 1 of "a;;c" gives an empty string and TRUE.
    rString = CString(lpszFullString, nLen);
    return TRUE;
}
