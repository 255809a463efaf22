#pragma once
// The VOB files of one set of video objects: sectors written in order,
// split into files of under 1 GiB, with earlier sectors patched in place.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dvdvideo {

class VobFiles {
public:
    VobFiles() = default;
    VobFiles(const VobFiles&) = delete;
    VobFiles& operator=(const VobFiles&) = delete;
    ~VobFiles();
    // firstPath: the first file; later parts are pattern + "2.VOB" and so
    // on when split is set (title sets), else the set stays in one (menus).
    HRESULT open(const std::wstring& firstPath, const std::wstring& pathPattern, bool split);
    HRESULT write(const uint8_t* sectors, uint32_t count);
    // Overwrites len bytes at byte offset within an already written sector.
    HRESULT patch(uint32_t sector, uint32_t offset, const void* data, uint32_t len);
    HRESULT close();
    uint32_t sectors() const { return m_total; }

private:
    HRESULT nextPart();
    std::wstring m_first, m_pattern;
    bool m_split = false;
    std::vector<FILE*> m_parts;
    std::vector<uint32_t> m_partStart;
    uint32_t m_inPart = 0;
    uint32_t m_total = 0;
};

const uint32_t kSectorsPerVob = 524287;  // just under 1 GiB

}  // namespace dvdvideo
