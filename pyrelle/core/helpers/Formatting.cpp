/*
 * Turns file times, 64-bit numbers and dates into display text and scales a window's size. The
 * grouped number and the dated-name counter live in file-wide variables without a lock, so calls
 * share and overwrite them.
 */
#include "Formatting.h"

#include <stdio.h>
#include <string.h>

namespace {
int g_datedNameCounter = 0;
char g_thousands[32];
}  // namespace

void gfnFileTimeToString(const FILETIME* time, char* text)
{
    if (!time || !text)
        return;
    FILETIME local;
    SYSTEMTIME st;
    FileTimeToLocalFileTime(time, &local);
    FileTimeToSystemTime(&local, &st);
    char date[64] = {}, clock[64] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof(date));
    GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, clock, sizeof(clock));
    sprintf(text, "%s %s", date, clock);
}

const char* gfnFormatThousands(DWORD* low, DWORD* high, char* text)
{
    unsigned long long value = ((unsigned long long)(high ? *high : 0) << 32) | (low ? *low : 0);
    char digits[24];
    int n = snprintf(digits, sizeof(digits), "%llu", value);
    char* out = g_thousands;
    // A comma goes in where the digits left are a multiple of three: for 1234567 before i = 1 and
    // i = 4, giving 1,234,567. The longest value, 20 digits with 6 commas, fits the buffer.
    for (int i = 0; i < n && out < g_thousands + 31; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            *out++ = ',';
        *out++ = digits[i];
    }
    *out = 0;
    if (text)
        strcpy(text, g_thousands);
    return g_thousands;
}

void gfnMakeDatedNameFor(const SYSTEMTIME& date, char* name)
{
    // After 99 the counter restarts at 1, which keeps the suffix at two digits.
    if (++g_datedNameCounter >= 100)
        g_datedNameCounter = 1;
    if (name)
        sprintf(name, "%02d%02d%02d_%02d", date.wYear % 100, date.wMonth, date.wDay, g_datedNameCounter);
}

void gfnMakeDatedName(char* name)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    gfnMakeDatedNameFor(now, name);
}

void gfnGetScaledWindowSize(int size[2], CWnd* wnd)
{
    size[0] = size[1] = 0;
    if (!wnd || !wnd->GetSafeHwnd())
        return;
    // A base unit 16 pixels wide gives 0.5, so a width of 301 becomes 150.5 and rounds to 151.
    float factor = 8.0f / (float)LOWORD(GetDialogBaseUnits());
    RECT rc;
    ::GetWindowRect(wnd->GetSafeHwnd(), &rc);
    size[0] = (int)((rc.right - rc.left) * factor + 0.5f);
    size[1] = (int)((rc.bottom - rc.top) * factor + 0.5f);
}
