/*
 * Builds an address in a local buffer: the base, then the p, v and c query values, escaped as they
 * are added. A piece that does not fit ends the work with 0, and the caller's buffer is written
 * only once the whole address is ready.
 */
#include "q32sn.h"

#include <stdio.h>
#include <string.h>

namespace {

// Query values keep letters, digits and "-._~"; everything else is %XX.
bool appendEscaped(char*& out, const char* end, const char* text)
{
    // Unsigned bytes keep %02X at two digits: 0xE9 gives %E9, where a negative char would print as
    // FFFFFFE9.
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        bool plain = (*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || strchr("-._~", *p);
        int need = plain ? 1 : 3;
        // The >= keeps one byte free for the closing zero, which sprintf also writes after its
        // three characters.
        if (out + need >= end)
            return false;
        if (plain)
            *out++ = (char)*p;
        else
            out += sprintf(out, "%%%02X", *p);
    }
    return true;
}

}  // namespace

int snGetPushURL(LPCSTR lpszKeyName, LPCSTR lpszVersion, LPCSTR lpszCode, LPCSTR lpszBase, LPSTR lpszUrl)
{
    if (!lpszKeyName || !lpszVersion || !lpszCode || !lpszBase || !*lpszBase || !lpszUrl)
        return 0;
    char url[MAX_PATH];
    char* out = url;
    const char* end = url + sizeof(url);
    // A base that already has a query is continued with '&': "x?a=1" becomes "x?a=1&p=".
    int n = snprintf(url, sizeof(url), "%s%cp=", lpszBase, strchr(lpszBase, '?') ? '&' : '?');
    if (n < 0 || n >= (int)sizeof(url))
        return 0;
    out += n;
    const char* parts[] = {lpszKeyName, "&v=", lpszVersion, "&c=", lpszCode};
    for (int i = 0; i < 5; ++i) {
        // Odd entries are literal separators; escaping them would turn & and = into %26 and %3D.
        if (i % 2 == 1) {
            if (out + strlen(parts[i]) >= end)
                return 0;
            out += sprintf(out, "%s", parts[i]);
        } else if (!appendEscaped(out, end, parts[i])) {
            return 0;
        }
    }
    *out = 0;
    lstrcpyA(lpszUrl, url);
    return 1;
}
