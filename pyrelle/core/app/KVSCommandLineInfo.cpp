/*
 * Collects the project type and the recorder's address numbers from the command line, one
 * parameter at a time. A flag goes to the base class first and is then looked up in the table
 * without regard to case; a plain parameter counts as a number only once a project flag has been
 * seen. FindType later turns the stored type back into its table row.
 */
#include "KVSCommandLineInfo.h"

#include <ctype.h>
#include <limits.h>
#include <string.h>

namespace {

// Columns are flag, type, family, disc kind and existing disc: "de" gives type 7, family 1, kind 0
// on an existing disc. No row has type 9, so FindType(9) returns null.
const CKVSCommandLineInfo::ProjectType kTypes[] = {
    {"dc", 0, 1, 0, FALSE},   {"dd", 1, 1, 1, FALSE}, {"mc", 2, 2, 0, FALSE}, {"md", 3, 2, 1, FALSE},
    {"ac", 4, 3, 0, FALSE},   {"ad", 5, 3, 1, FALSE}, {"advd", 6, 3, 2, FALSE}, {"de", 7, 1, 0, TRUE},
    {"me", 8, 2, 0, TRUE},    {"hide", 10, 1, 0, FALSE},
};

// Leading decimal digits (an optional sign first); no digits give 0, and
// values beyond the int range stop at its ends.
int leadingNumber(const char* text)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    long long value = 0;
    for (; isdigit((unsigned char)*p); ++p) {
        value = value * 10 + (*p - '0');
        // Stopping one above INT_MAX keeps long digit strings from overflowing and still lets
        // "-2147483648" through exactly; a positive 2147483648 is cut to 2147483647 below.
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return (int)value;
}

}  // namespace

// Type -1 means no project flag yet, because 0 is a real type ("dc").
CKVSCommandLineInfo::CKVSCommandLineInfo() : m_bHide(FALSE), m_nNumberCount(0), m_nNumbers{0, 0, 0}, m_nType(-1) {}

const CKVSCommandLineInfo::ProjectType* CKVSCommandLineInfo::FindType(int type)
{
    for (const ProjectType& row : kTypes) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

void CKVSCommandLineInfo::ParseParam(const char* param, BOOL isFlag, BOOL isLast)
{
    if (!param)
        param = "";
    if (isFlag) {
        ParseParamFlag(param);
        char lower[16];
        lstrcpynA(lower, param, sizeof(lower));
        for (char* p = lower; *p; ++p)
            *p = (char)tolower((unsigned char)*p);
        // The copy is cut at 15 characters, so longer flags are not compared at all.
        if (strlen(param) < sizeof(lower)) {
            for (const ProjectType& row : kTypes) {
                if (strcmp(lower, row.flag) == 0) {
                    m_nType = row.type;
                    if (row.type == 10)
                        m_bHide = TRUE;
                    break;
                }
            }
        }
    } else if (m_nType != -1 && m_nNumberCount < 3) {
        // A fourth number is ignored, and a later project flag changes the type but keeps the
        // numbers. Plain parameters are not passed on as a file name.
        m_nNumbers[m_nNumberCount++] = leadingNumber(param);
    }
    ParseLast(isLast);
}

BOOL CKVSCommandLineInfo::GetNumbers(int* n1, int* n2, int* n3) const
{
    if (m_nNumberCount == 0)
        return FALSE;
    if (n1)
        *n1 = m_nNumbers[0];
    if (n2)
        *n2 = m_nNumbers[1];
    if (n3)
        *n3 = m_nNumbers[2];
    return TRUE;
}
