/*
 * Records which converted file belongs to which source, range, sound and settings, and keeps the
 * record in a text index beside the files. A file's place is a numbered socket, from which its
 * name follows. m_reserved holds sockets promised to a source and lives in memory only; m_entries
 * holds finished files, which add and load write to the index. An entry counts only while its file
 * exists and its source still has the recorded size and time. setFolder comes first, and load then
 * brings in what earlier runs left.
 */
#include "ConvertedCache.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace avconvert {

namespace {

// Compares without regard to case, as Windows file names do. Only the text counts: two spellings
// of one file, such as a relative and a full path, are different sources.
bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// The range is compared as given, so 0 to 0 (the whole file) differs from the same range written
// out.
bool SameKey(const CacheKey& a, const CacheKey& b) {
    return SamePath(a.source, b.source) && a.in == b.in && a.out == b.out && SamePath(a.audio, b.audio);
}

// A file's size and last write time, "-" when it does not exist.
std::string FileStamp(const std::string& path) {
    // No path gives an empty stamp, unlike "-" for a missing file, so having no replacing sound
    // differs from having lost one.
    if (path.empty()) return "";
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return "-";
    char text[80];
    snprintf(text, sizeof text, "%lu:%lu:%lu:%lu", a.nFileSizeHigh, a.nFileSizeLow, a.ftLastWriteTime.dwHighDateTime,
             a.ftLastWriteTime.dwLowDateTime);
    return text;
}

// What the source and its replacing sound are now.
std::string SourceStamp(const CacheKey& key) { return FileStamp(key.source) + "/" + FileStamp(key.audio); }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::string> Split(const std::string& line, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, by)) parts.push_back(part);
    // getline gives no part after a closing separator. An entry without replacing sound ends in
    // one and would otherwise count six fields, not seven.
    if (!line.empty() && line.back() == by) parts.push_back("");
    return parts;
}

}  // namespace

void ConvertedCache::setFolder(const std::string& folder) {
    // The same folder again keeps everything, which lets callers set it before each request.
    if (SamePath(folder, m_folder)) return;
    m_folder = folder;
    m_entries.clear();
    m_reserved.clear();
}

// The empty result is also the class's test for a usable socket. Socket 7 gives "\~Cvt007.mpg"
// after the folder.
std::string ConvertedCache::fileOf(int socket) const {
    if (m_folder.empty() || socket < 0 || socket >= kSockets) return "";
    char name[32];
    snprintf(name, sizeof name, "\\~Cvt%03d.mpg", socket);
    return m_folder + name;
}

// Files on disk that no entry knows are passed over too, so a conversion does not overwrite what
// an unread index may still name.
int ConvertedCache::nextEmpty() const {
    if (m_folder.empty()) return -1;
    for (int s = 0; s < kSockets; ++s)
        if (!m_entries.count(s) && !m_reserved.count(s) && !Exists(fileOf(s))) return s;
    return -1;
}

bool ConvertedCache::reserve(int socket, const CacheKey& key, std::string* error) {
    if (fileOf(socket).empty()) {
        *error = m_folder.empty() ? "there is no working folder for converted files"
                                  : "there is no cache socket " + std::to_string(socket);
        return false;
    }
    // A later reservation of the same socket replaces the earlier one.
    m_reserved[socket] = key;
    return true;
}

int ConvertedCache::reservedFor(const CacheKey& key) const {
    for (const auto& r : m_reserved)
        if (SameKey(r.second, key)) return r.first;
    return -1;
}

std::string ConvertedCache::find(const CacheKey& key, const std::string& settings) const {
    for (const auto& e : m_entries) {
        if (!SameKey(e.second.key, key) || e.second.settings != settings) continue;
        const std::string file = fileOf(e.first);
        // An outdated entry is only passed over here; load is what removes it and its file.
        if (e.second.stamp == SourceStamp(key) && Exists(file)) return file;
    }
    return "";
}

bool ConvertedCache::add(int socket, const CacheKey& key, const std::string& settings, std::string* error) {
    m_reserved.erase(socket);
    // One file per source and settings: an older one of the same goes.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // The socket being filled is left out, since its file is the new one.
        if (it->first != socket && SameKey(it->second.key, key) && it->second.settings == settings) {
            DeleteFileA(fileOf(it->first).c_str());
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    // The source is stamped now, when its conversion is entered; a later change to it makes find
    // miss.
    m_entries[socket] = Entry{key, settings, SourceStamp(key)};
    return save(error);
}

bool ConvertedCache::save(std::string* error) const {
    if (!CreateDirectoryA(m_folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        *error = "the folder " + m_folder + " cannot be made";
        return false;
    }
    // The new index is written beside the old one and then put in its place, so a failed write
    // leaves the old one whole.
    const std::string index = m_folder + "\\cache.txt", temporary = index + ".new";
    {
        // The inner block closes the stream before the rename, which Windows would refuse while
        // the file is open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const auto& e : m_entries)
            out << e.first << '|' << e.second.key.in << '|' << e.second.key.out << '|' << e.second.stamp << '|'
                << e.second.settings << '|' << e.second.key.source << '|' << e.second.key.audio << "\r\n";
        // Brings out errors that buffering would otherwise hide until after the test.
        out.flush();
        if (!out) {
            *error = "the cache index " + index + " cannot be written";
            DeleteFileA(temporary.c_str());
            return false;
        }
    }
    if (!MoveFileExA(temporary.c_str(), index.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        *error = "the cache index " + index + " cannot be written";
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}

// Having no folder or no index is a success with no entries. Reservations are left alone.
bool ConvertedCache::load(std::string* error) {
    m_entries.clear();
    if (m_folder.empty()) return true;
    std::ifstream in(m_folder + "\\cache.txt", std::ios::binary);
    if (!in) return true;  // none yet
    bool dropped = false;
    std::string line;
    while (std::getline(in, line)) {
        // The file is read in binary, so the carriage return is still there and would become part
        // of the sound's path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> f = Split(line, '|');
        if (f.size() != 7) {
            // A blank line is ignored; a damaged one is left out and causes the index to be
            // rewritten.
            dropped = !line.empty() || dropped;
            continue;
        }
        int socket = atoi(f[0].c_str());
        Entry e;
        e.key.in = strtoul(f[1].c_str(), nullptr, 10);
        e.key.out = strtoul(f[2].c_str(), nullptr, 10);
        e.stamp = f[3];
        e.settings = f[4];
        e.key.source = f[5];
        e.key.audio = f[6];
        const std::string file = fileOf(socket);
        if (file.empty() || m_entries.count(socket) || !Exists(file) || e.stamp != SourceStamp(e.key)) {
            // When two lines name one socket, the file belongs to the first, so the second is
            // dropped without deleting it.
            if (!file.empty() && !m_entries.count(socket)) DeleteFileA(file.c_str());
            dropped = true;
            continue;
        }
        m_entries[socket] = e;
    }
    in.close();  // the index is replaced below
    // The index is rewritten only when something was dropped; if that fails, load fails although
    // the good entries are in memory.
    return !dropped || save(error);
}

bool ConvertedCache::clear(std::string* error) {
    m_entries.clear();
    m_reserved.clear();
    if (m_folder.empty()) return true;
    bool ok = true;
    // Goes through all socket names, not the entries, so files missing from the index go too. One
    // that cannot be deleted does not stop the rest.
    for (int s = 0; s < kSockets; ++s) {
        const std::string file = fileOf(s);
        if (Exists(file) && !DeleteFileA(file.c_str())) ok = false;
    }
    DeleteFileA((m_folder + "\\cache.txt").c_str());
    if (!ok) *error = "converted files in " + m_folder + " cannot be deleted";
    return ok;
}

}  // namespace avconvert
