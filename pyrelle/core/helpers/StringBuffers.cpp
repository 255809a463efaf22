/*
 * Each buffer owns one heap string, freed on destruction and before a new one is stored, so a
 * pointer from Get() lasts only until the next change.
 */
#include "StringBuffers.h"

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

CAnsiBuffer::~CAnsiBuffer()
{
    free(m_psz);
}

void CAnsiBuffer::Assign(const char* text)
{
    free(m_psz);
    m_psz = text ? strdup(text) : nullptr;
}

char* CAnsiBuffer::Reserve(int bytes)
{
    // Counts the text and its terminator, not the size of an earlier reservation.
    int held = m_psz ? (int)strlen(m_psz) + 1 : 0;
    if (held >= bytes && m_psz)
        return m_psz;
    // Zeroed memory keeps the grown buffer terminated behind the copied text, or empty when there
    // was none.
    char* grown = (char*)calloc(bytes > 0 ? bytes : 1, 1);
    if (!grown)
        return nullptr;
    if (m_psz)
        memcpy(grown, m_psz, held);
    free(m_psz);
    m_psz = grown;
    return m_psz;
}

CWideBuffer::~CWideBuffer()
{
    free(m_psz);
}

void CWideBuffer::Assign(const wchar_t* text)
{
    free(m_psz);
    m_psz = text ? wcsdup(text) : nullptr;
}

void CWideBuffer::AssignAnsi(const char* text)
{
    free(m_psz);
    m_psz = nullptr;
    if (!text)
        return;
    // With length -1 the count includes the terminator: "ab" gives 3.
    int len = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (len <= 0)
        return;
    m_psz = (wchar_t*)calloc(len, sizeof(wchar_t));
    if (m_psz)
        MultiByteToWideChar(CP_ACP, 0, text, -1, m_psz, len);
}

BOOL CWideBuffer::IsAscii() const
{
    for (const wchar_t* p = m_psz; p && *p; ++p) {
        if (*p >= 256)
            return FALSE;
    }
    return TRUE;
}
