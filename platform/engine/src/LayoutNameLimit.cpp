/*
 * Counts a name in wchar_t units; one character above 0xFF lowers the limit from 254 to 127.
 */
#include "LayoutNameLimit.h"

bool LayoutNameFits(const std::wstring& name) {
    size_t limit = 254;
    for (wchar_t c : name)
        if (c > 0xFF) limit = 127;
    return name.size() <= limit;
}
