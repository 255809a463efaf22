/*
 * Keeps one text per thread in a fixed buffer: longer ones are cut, and uVideoGetLastError's
 * pointer shows whatever was set or cleared last.
 */
#include "LastError.h"

#include <windows.h>

#include "Q32VIDEO.h"

namespace q32video {

namespace {
thread_local char t_text[MAX_PATH + 512];
}

void setLastError(const std::string& path, const std::string& reason) {
    const std::string text = "\"" + path + "\" cannot be read: " + reason + ".";
    lstrcpynA(t_text, text.c_str(), (int)sizeof(t_text));
}

void clearLastError() { t_text[0] = 0; }

}  // namespace q32video

LPCSTR uVideoGetLastError() { return q32video::t_text; }
