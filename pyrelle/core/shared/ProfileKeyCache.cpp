/*
 * Answers whether an INI section holds a key from lists read once per file and section. The newest
 * cache object is the current one, and MayHold consults it only on the thread that made it.
 * Whenever it cannot tell, it returns TRUE.
 */
#include "ProfileKeyCache.h"

#include "afx/Afx.h"

#include <cstring>
#include <vector>

namespace {
CProfileKeyCache* g_current = nullptr;
}

CProfileKeyCache::CProfileKeyCache() : m_thread(::GetCurrentThreadId()), m_previous(g_current) { g_current = this; }

// Restores the cache that was current before, so nested caches must go in reverse order of
// creation.
CProfileKeyCache::~CProfileKeyCache() { g_current = m_previous; }

const CProfileKeyCache::Keys& CProfileKeyCache::KeysOf(const std::string& file, const std::string& section) {
    auto found = m_sections.find(std::make_pair(file, section));
    if (found != m_sections.end()) return found->second;
    // The entry is made even for a section without keys, so that answer is remembered too.
    Keys& keys = m_sections[std::make_pair(file, section)];
    // The section's key names, each ending in a zero, the list in two.
    std::vector<char> names(4096);
    for (;;) {
        const DWORD n = ::GetPrivateProfileStringA(section.c_str(), NULL, "", names.data(), (DWORD)names.size(),
                                                   file.c_str());
        // A list that does not fit returns the size less two, 4094 for 4096, and is read again
        // into a doubled buffer.
        if (n < names.size() - 2) {
            for (const char* p = names.data(); p < names.data() + n && *p; p += strlen(p) + 1) keys.insert(p);
            return keys;
        }
        names.resize(names.size() * 2);
    }
}

BOOL CProfileKeyCache::MayHold(const char* file, const char* section, const char* key) {
    CProfileKeyCache* cache = g_current;
    if (!cache || cache->m_thread != ::GetCurrentThreadId() || !section || !key) return TRUE;
    if (!file) {
        CWinApp* app = AfxGetApp();
        file = app ? app->m_pszProfileName : NULL;
    }
    if (!file || !*file) return TRUE;
    const Keys& keys = cache->KeysOf(file, section);
    return keys.count(key) != 0;
}
