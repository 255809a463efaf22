#pragma once
// Reading one value of an INI file costs the system an open of the file
// and a look at its time, and the settings read at start-up ask for a
// hundred values, most of which the files do not hold.  While a
// CProfileKeyCache lives on a thread, the keys each section holds are read
// once per file and section, and a value under a key the section does not
// hold is the caller's default at once, as the system would answer.

#include <windows.h>

#include <map>
#include <set>
#include <string>

class CProfileKeyCache {
public:
    CProfileKeyCache();   // the current one of this thread until it goes
    ~CProfileKeyCache();
    CProfileKeyCache(const CProfileKeyCache&) = delete;
    CProfileKeyCache& operator=(const CProfileKeyCache&) = delete;

    // FALSE only when a cache is current on this thread and the section of
    // the file holds no such key (names compare as the system compares
    // them, without case); a NULL file is the application's profile.
    static BOOL MayHold(const char* file, const char* section, const char* key);

private:
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const { return lstrcmpiA(a.c_str(), b.c_str()) < 0; }
    };
    using Keys = std::set<std::string, NoCase>;
    const Keys& KeysOf(const std::string& file, const std::string& section);

    std::map<std::pair<std::string, std::string>, Keys, std::less<>> m_sections;
    DWORD m_thread;
    CProfileKeyCache* m_previous;
};
