#pragma once
// The files of a video DVD's VIDEO_TS folder, from a folder on a disk or
// from the disc in a recorder (read through the recording engine).

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace shrinkengine {

struct DvdFile {
    std::string name;  // upper case, e.g. "VTS_01_1.VOB"
    uint64_t size = 0;
};

class DvdSource {
public:
    virtual ~DvdSource() {}
    // The files of VIDEO_TS by the names the DVD-Video format gives them;
    // other files of the folder are not listed (none when the source holds
    // no such folder).
    const std::vector<DvdFile>& files() const { return m_files; }
    const DvdFile* find(const std::string& name) const;
    // len bytes of a file from offset; false when they cannot be read.
    virtual bool read(const std::string& name, uint64_t offset, size_t len, void* buffer) = 0;
    bool readAll(const std::string& name, std::vector<uint8_t>* bytes);
    // A name for messages ("E:" or the folder).
    std::string label;

protected:
    std::vector<DvdFile> m_files;
};

// The folder that holds VIDEO_TS, or the VIDEO_TS folder itself.
std::unique_ptr<DvdSource> OpenFolderSource(const std::string& folder);
// The disc in the recorder with this drive letter; null when it holds no
// readable file system.
std::unique_ptr<DvdSource> OpenDiscSource(int drive);

}  // namespace shrinkengine
