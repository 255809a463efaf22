#pragma once
// The converted files of a working folder: numbered sockets in its
// "AvCache" folder (~Cvt000.mpg, ...) and an index, cache.txt, that says
// which source (its range and replacing sound, its size and time) and which
// settings each file was made from.  A file is taken again only for the
// same source, unchanged, under the same settings.

#include <windows.h>

#include <map>
#include <string>

namespace avconvert {

struct CacheKey {
    std::string source;
    DWORD in = 0, out = 0;
    std::string audio;
};

class ConvertedCache {
public:
    static const int kSockets = 1000;

    // The cache folder ("" none); entries of another folder are dropped.
    void setFolder(const std::string& folder);
    const std::string& folder() const { return m_folder; }
    std::string fileOf(int socket) const;
    // The lowest socket without a file or a reservation; -1 none.
    int nextEmpty() const;
    // Keeps the socket for key's conversion.
    bool reserve(int socket, const CacheKey& key, std::string* error);
    int reservedFor(const CacheKey& key) const;
    // The file converted from key under settings; "" when there is none, or
    // the source or its file changed since.
    std::string find(const CacheKey& key, const std::string& settings) const;
    // The socket's file is key's under settings: recorded in the index.
    bool add(int socket, const CacheKey& key, const std::string& settings, std::string* error);
    // Forgets a reservation (a conversion that failed or was stopped).
    void release(int socket) { m_reserved.erase(socket); }
    // Reads the index, dropping the entries whose file is gone or whose
    // source changed (and their files).
    bool load(std::string* error);
    // Deletes every converted file and the index.
    bool clear(std::string* error);

private:
    struct Entry {
        CacheKey key;
        std::string settings, stamp;
    };
    bool save(std::string* error) const;

    std::string m_folder;
    std::map<int, Entry> m_entries;
    std::map<int, CacheKey> m_reserved;
};

}  // namespace avconvert
