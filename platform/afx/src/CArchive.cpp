// CArchive: a byte buffer in front of a CFile, strings with a length
// prefix, objects by class name and reference number.

#include "afx/CArchive.h"
#include <string.h>

namespace {
const WORD wNullTag = 0;          // null object pointer
const WORD wNewClassTag = 0xFFFF; // class description follows
const WORD wClassTag = 0x8000;    // | index of a class seen before
// Object and class numbers share a 16-bit tag with the wClassTag bit, so they must stay below
// 0x8000. 0x7FFF is ruled out too, because combined with wClassTag it would read as wNewClassTag.
const DWORD nMaxIndex = 0x7FFE;
}  // namespace

// Buffer sizes of 128 or less, negative ones included, become 128. The schema starts at -1,
// meaning that no class has been read yet.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pDocument(nullptr), m_pFile(pFile), m_nMode(nMode), m_buf(nBufSize > 128 ? nBufSize : 128),
      m_nBufPos(0), m_nBufLen(0), m_nObjectSchema((UINT)-1) {
    // Reference number 0 is the null object.
    m_loadArray.push_back(nullptr);
    m_loadIsClass.push_back(false);
}

CArchive::~CArchive() {
    // An exception must not leave a destructor, so a failed flush is dropped here. Callers that
    // need to see write errors have to call Close first.
    if (m_pFile != nullptr && IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Flush();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

// Lets a failed Flush throw to the caller; m_pFile is then still set. After success it is null and
// the destructor has nothing left to do.
void CArchive::Close() {
    if (m_pFile != nullptr && IsStoring()) Flush();
    m_pFile = nullptr;
}

// Discards buffered bytes without writing them. The null m_pFile also keeps the destructor from
// flushing.
void CArchive::Abort() {
    m_nBufPos = m_nBufLen = 0;
    m_pFile = nullptr;
}

void CArchive::Flush() {
    if (m_pFile == nullptr) return;
    if (IsStoring()) {
        if (m_nBufPos > 0) m_pFile->Write(m_buf.data(), m_nBufPos);
        // Reset only after Write has returned, so the bytes stay buffered if it throws.
        m_nBufPos = 0;
    } else if (m_nBufPos < m_nBufLen) {
        // Give back what was read ahead, so the file position is exact.
        m_pFile->Seek(-(LONGLONG)(m_nBufLen - m_nBufPos), CFile::current);
        // Equal positions mark the buffer as empty, so the next Read refills it from the corrected
        // file position. With 100 of 4096 bytes used, the seek above goes back 3996.
        m_nBufPos = m_nBufLen = 0;
    }
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (IsLoading()) AfxThrowArchiveException(CArchiveException::readOnly);
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        // Flushes only when more data is waiting for a full buffer; a write that exactly fills it
        // stays in memory until the next one.
        if (m_nBufPos == m_buf.size()) Flush();
        UINT n = (UINT)m_buf.size() - m_nBufPos;
        if (n > nMax) n = nMax;
        memcpy(m_buf.data() + m_nBufPos, p, n);
        m_nBufPos += n;
        p += n;
        nMax -= n;
    }
}

// Overwrites the whole buffer, so it may run only once every byte in it is consumed. A length of 0
// afterwards means the file has ended.
void CArchive::FillBuffer() {
    m_nBufLen = m_pFile->Read(m_buf.data(), (UINT)m_buf.size());
    m_nBufPos = 0;
}

// Returns fewer than nMax bytes only at the end of the file: a short read by the file just leads
// to another FillBuffer.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    if (IsStoring()) AfxThrowArchiveException(CArchiveException::writeOnly);
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT nRead = 0;
    while (nRead < nMax) {
        if (m_nBufPos == m_nBufLen) {
            FillBuffer();
            if (m_nBufLen == 0) break;
        }
        UINT n = m_nBufLen - m_nBufPos;
        if (n > nMax - nRead) n = nMax - nRead;
        memcpy(p + nRead, m_buf.data() + m_nBufPos, n);
        m_nBufPos += n;
        nRead += n;
    }
    return nRead;
}

void CArchive::ReadExact(void* lpBuf, UINT nCount) {
    if (Read(lpBuf, nCount) != nCount) AfxThrowArchiveException(CArchiveException::endOfFile);
}

// Writes the bare characters, with neither length nor terminator; line ends are up to the caller.
// Null writes nothing.
void CArchive::WriteString(LPCTSTR lpsz) {
    if (lpsz != nullptr) Write(lpsz, (UINT)strlen(lpsz));
}

// FALSE means that no byte was left; an empty line gives TRUE and an empty string. The newline is
// consumed but not stored, and every '\r' is dropped, so "ab\r\n" yields "ab".
BOOL CArchive::ReadString(CString& rString) {
    rString.Empty();
    char ch;
    BOOL bAny = FALSE;
    while (Read(&ch, 1) == 1) {
        bAny = TRUE;
        if (ch == '\n') break;
        if (ch != '\r') rString += ch;
    }
    return bAny;
}

// Unlike the CString form, keeps '\r' and '\n'. At most nMax - 1 characters are stored before the
// terminator: with nMax 4, "abcdef" comes back as "abc" and then "def".
LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax) {
    if (nMax == 0) return nullptr;
    UINT n = 0;
    char ch;
    BOOL bAny = FALSE;
    while (n + 1 < nMax && Read(&ch, 1) == 1) {
        bAny = TRUE;
        lpsz[n++] = ch;
        if (ch == '\n') break;
    }
    lpsz[n] = 0;
    return bAny ? lpsz : nullptr;
}

// 0xFFFF is the escape for a 32-bit count, so it can't stand for itself: 65534 takes 2 bytes,
// 65535 takes 6. ReadCount must mirror this.
void CArchive::WriteCount(DWORD dwCount) {
    if (dwCount < 0xFFFF) {
        *this << (WORD)dwCount;
    } else {
        *this << (WORD)0xFFFF << dwCount;
    }
}

DWORD CArchive::ReadCount() {
    WORD w;
    *this >> w;
    if (w != 0xFFFF) return w;
    DWORD dw;
    *this >> dw;
    return dw;
}

// The length prefix grows in steps, with the all-ones value announcing the next wider field:
// length 254 takes 1 byte, 255 takes 3 and 65535 takes 7. The characters follow without a
// terminator.
CArchive& CArchive::operator<<(const CString& s) {
    DWORD n = (DWORD)s.GetLength();
    if (n < 0xFF) {
        *this << (BYTE)n;
    } else if (n < 0xFFFF) {
        *this << (BYTE)0xFF << (WORD)n;
    } else {
        *this << (BYTE)0xFF << (WORD)0xFFFF << n;
    }
    Write((LPCTSTR)s, n);
    return *this;
}

CArchive& CArchive::operator>>(CString& s) {
    BYTE b;
    *this >> b;
    DWORD n = b;
    if (b == 0xFF) {
        WORD w;
        *this >> w;
        n = w;
        if (w == 0xFFFF) *this >> n;
    }
    // Read in pieces so a corrupt length cannot demand a huge buffer
    // before the data runs out.
    s.Empty();
    char chunk[1024];
    while (n > 0) {
        // A length of 2500 is read as 1024, 1024 and 452 bytes; ReadExact throws as soon as the
        // data falls short.
        UINT nPart = n < sizeof chunk ? (UINT)n : (UINT)sizeof chunk;
        ReadExact(chunk, nPart);
        s += CString(chunk, (int)nPart);
        n -= nPart;
    }
    return *this;
}

// Writes the full description the first time and only a tagged number after that. Classes and
// objects draw numbers from the same m_storeMap, in the order ReadObject and ReadClassFromTag fill
// m_loadArray.
void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    auto it = m_storeMap.find(pClassRef);
    if (it != m_storeMap.end()) {
        *this << (WORD)(wClassTag | it->second);
        return;
    }
    // Numbers start at 1, since 0 is the null object.
    DWORD nIndex = (DWORD)m_storeMap.size() + 1;
    if (nIndex > nMaxIndex) AfxThrowArchiveException(CArchiveException::badIndex);
    m_storeMap[pClassRef] = nIndex;
    WORD nLen = (WORD)strlen(pClassRef->m_lpszClassName);
    *this << wNewClassTag << (WORD)pClassRef->m_wSchema << nLen;
    Write(pClassRef->m_lpszClassName, nLen);
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema) {
    WORD wTag;
    *this >> wTag;
    return ReadClassFromTag(wTag, pClassRefRequested, pSchema);
}

const CRuntimeClass* CArchive::ReadClassFromTag(WORD wTag, const CRuntimeClass* pClassRefRequested, UINT* pSchema) {
    const CRuntimeClass* pClass = nullptr;
    if (wTag == wNewClassTag) {
        WORD wSchema, nLen;
        *this >> wSchema >> nLen;
        char szName[64];
        // Names of up to 63 characters fit; the last byte is for the terminator added below.
        if (nLen >= sizeof szName) AfxThrowArchiveException(CArchiveException::badClass);
        ReadExact(szName, nLen);
        szName[nLen] = 0;
        pClass = CRuntimeClass::FromName(szName);
        if (pClass == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
        if (pClass->m_wSchema != wSchema) AfxThrowArchiveException(CArchiveException::badSchema);
        // Both arrays must grow together, and the class takes its number before the object that
        // follows it, just as in WriteObject.
        m_loadArray.push_back(pClass);
        m_loadIsClass.push_back(true);
        m_nObjectSchema = wSchema;
    } else if (wTag & wClassTag) {
        DWORD nIndex = wTag & ~wClassTag;
        // The tag 0x8003 refers to entry 3. It must be a class entry, because the untyped pointer
        // is cast to CRuntimeClass next.
        if (nIndex >= m_loadArray.size() || !m_loadIsClass[nIndex])
            AfxThrowArchiveException(CArchiveException::badIndex);
        pClass = static_cast<const CRuntimeClass*>(m_loadArray[nIndex]);
        m_nObjectSchema = pClass->m_wSchema;
    } else {
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    if (pClassRefRequested != nullptr && !pClass->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass);
    if (pSchema != nullptr) *pSchema = m_nObjectSchema;
    return pClass;
}

// Hands out the schema once: a second call returns -1 until another class tag has been read.
UINT CArchive::GetObjectSchema() {
    UINT n = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return n;
}

void CArchive::WriteObject(const CObject* pOb) {
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    // An object already written is stored as its number alone, so shared objects are written once.
    auto it = m_storeMap.find(pOb);
    if (it != m_storeMap.end()) {
        *this << (WORD)it->second;
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    // Taken after WriteClass, which may have used a number itself. In a new archive the first
    // class gets 1 and its object 2; a second object of that class is written with tag 0x8001 and
    // gets 3.
    DWORD nIndex = (DWORD)m_storeMap.size() + 1;
    if (nIndex > nMaxIndex) AfxThrowArchiveException(CArchiveException::badIndex);
    // Registered before Serialize, so an object that reaches itself through its members is written
    // as a reference instead of recursing forever.
    m_storeMap[pOb] = nIndex;
    const_cast<CObject*>(pOb)->Serialize(*this);
}

// Returns a new object for a class tag, but the same pointer again for a reference number, so a
// caller that deletes what it reads must allow for duplicates.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    // A plain reference number names an object seen before.
    WORD wTag;
    *this >> wTag;
    if (wTag == wNullTag) return nullptr;
    if (wTag != wNewClassTag && !(wTag & wClassTag)) {
        if (wTag >= m_loadArray.size() || m_loadIsClass[wTag]) AfxThrowArchiveException(CArchiveException::badIndex);
        CObject* pOb = static_cast<CObject*>(const_cast<void*>(m_loadArray[wTag]));
        if (pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            AfxThrowArchiveException(CArchiveException::badClass);
        return pOb;
    }
    const CRuntimeClass* pClass = ReadClassFromTag(wTag, pClassRefRequested, nullptr);
    CObject* pOb = pClass->CreateObject();
    if (pOb == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
    // Numbered before Serialize, as in WriteObject, so that nested objects get matching numbers
    // and can refer back to this one.
    m_loadArray.push_back(pOb);
    m_loadIsClass.push_back(false);
    try {
        pOb->Serialize(*this);
    } catch (...) {
        m_loadArray.back() = nullptr;
        delete pOb;
        throw;
    }
    return pOb;
}
