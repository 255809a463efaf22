#pragma once
// Owned ANSI and wide text buffers.

#include <windows.h>

class CAnsiBuffer {
public:
    CAnsiBuffer() : m_psz(nullptr) {}
    ~CAnsiBuffer();
    CAnsiBuffer(const CAnsiBuffer&) = delete;
    CAnsiBuffer& operator=(const CAnsiBuffer&) = delete;

    // Frees the held text and stores a copy; NULL leaves it empty.
    void Assign(const char* text);
    // Grows the buffer to `bytes` when the text and its terminator are
    // shorter; the buffer, NULL when the allocation fails.
    char* Reserve(int bytes);
    const char* Get() const { return m_psz; }

private:
    char* m_psz;
};

class CWideBuffer {
public:
    CWideBuffer() : m_psz(nullptr) {}
    ~CWideBuffer();
    CWideBuffer(const CWideBuffer&) = delete;
    CWideBuffer& operator=(const CWideBuffer&) = delete;

    void Assign(const wchar_t* text);
    // Converted with the ANSI code page.
    void AssignAnsi(const char* text);
    // TRUE when every character is below 256, or the text is empty.
    BOOL IsAscii() const;
    const wchar_t* Get() const { return m_psz; }

private:
    wchar_t* m_psz;
};
