#pragma once
// Buffered binary stream over a CFile for storing or loading objects.
// Numbers are little-endian; a string is its byte length (one byte, or 0xFF
// and a WORD, or 0xFFFF and a DWORD) followed by its characters.  Objects
// written with WriteObject carry their class name the first time and a
// reference number afterwards.

#include "afx/CFile.h"
#include <map>
#include <vector>

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2, bNoByteSwap = 4 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort();

    // Text lines ending in CR LF.
    void WriteString(LPCTSTR lpsz);
    BOOL ReadString(CString& rString);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);

    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClass);
    void WriteClass(const CRuntimeClass* pClassRef);
    const CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr);

    CArchive& operator<<(BYTE by) { Write(&by, sizeof by); return *this; }
    CArchive& operator<<(WORD w) { Write(&w, sizeof w); return *this; }
    CArchive& operator<<(LONG l) { Write(&l, sizeof l); return *this; }
    CArchive& operator<<(DWORD dw) { Write(&dw, sizeof dw); return *this; }
    CArchive& operator<<(int i) { return *this << (LONG)i; }
    CArchive& operator<<(UINT u) { return *this << (DWORD)u; }
    CArchive& operator<<(short w) { return *this << (WORD)w; }
    CArchive& operator<<(char ch) { return *this << (BYTE)ch; }
    CArchive& operator<<(bool b) { return *this << (BYTE)(b ? 1 : 0); }
    CArchive& operator<<(LONGLONG n) { Write(&n, sizeof n); return *this; }
    CArchive& operator<<(ULONGLONG n) { Write(&n, sizeof n); return *this; }
    CArchive& operator<<(float f) { Write(&f, sizeof f); return *this; }
    CArchive& operator<<(double d) { Write(&d, sizeof d); return *this; }
    CArchive& operator<<(const CString& s);
    CArchive& operator<<(const CObject* pOb) { WriteObject(pOb); return *this; }

    CArchive& operator>>(BYTE& by) { ReadExact(&by, sizeof by); return *this; }
    CArchive& operator>>(WORD& w) { ReadExact(&w, sizeof w); return *this; }
    CArchive& operator>>(LONG& l) { ReadExact(&l, sizeof l); return *this; }
    CArchive& operator>>(DWORD& dw) { ReadExact(&dw, sizeof dw); return *this; }
    CArchive& operator>>(int& i) { ReadExact(&i, sizeof i); return *this; }
    CArchive& operator>>(UINT& u) { ReadExact(&u, sizeof u); return *this; }
    CArchive& operator>>(short& w) { ReadExact(&w, sizeof w); return *this; }
    CArchive& operator>>(char& ch) { ReadExact(&ch, sizeof ch); return *this; }
    CArchive& operator>>(bool& b) { BYTE by; ReadExact(&by, 1); b = by != 0; return *this; }
    CArchive& operator>>(LONGLONG& n) { ReadExact(&n, sizeof n); return *this; }
    CArchive& operator>>(ULONGLONG& n) { ReadExact(&n, sizeof n); return *this; }
    CArchive& operator>>(float& f) { ReadExact(&f, sizeof f); return *this; }
    CArchive& operator>>(double& d) { ReadExact(&d, sizeof d); return *this; }
    CArchive& operator>>(CString& s);
    CArchive& operator>>(CObject*& pOb) { pOb = ReadObject(nullptr); return *this; }

    // The document being loaded or stored, for objects that need it.
    void* m_pDocument;

private:
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    void ReadExact(void* lpBuf, UINT nCount);
    void FillBuffer();
    const CRuntimeClass* ReadClassFromTag(WORD wTag, const CRuntimeClass* pClassRefRequested, UINT* pSchema);

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buf;
    UINT m_nBufPos;   // next byte to read / write in m_buf
    UINT m_nBufLen;   // bytes valid in m_buf when loading
    UINT m_nObjectSchema;
    std::map<const void*, DWORD> m_storeMap;  // object or class -> tag
    std::vector<const void*> m_loadArray;     // tag -> object or class
    std::vector<bool> m_loadIsClass;
};
