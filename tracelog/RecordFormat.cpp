/*
 * Formats the number and time stamp that precede a record's text and tests a text for a final line
 * break, keeping no state.
 */
#include "RecordFormat.h"

#include <cstdio>
#include <cstring>

namespace tracelog {

std::string formatLineNumber(int number) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d:", number);
    return buffer;
}

std::string formatTimeStamp(const SYSTEMTIME& t, bool afterNumber) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s[%4d/%02d/%02d][%02d:%02d:%02d.%2d]",
                  afterNumber ? "\t" : "", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond, t.wMilliseconds / 10);
    return buffer;
}

bool endsWithLineBreak(const char* text) {
    size_t n = std::strlen(text);
    // The length test comes first, so an empty text never indexes before its start.
    return n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r');
}

}  // namespace tracelog
