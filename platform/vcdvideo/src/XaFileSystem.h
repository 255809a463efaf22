#pragma once
// The ISO 9660 file system of a Video CD's first track, with the CD-ROM XA
// extensions a player reads: the "CD-XA001" mark of the volume descriptor
// and, in every directory record, the attributes that tell Form 1 files,
// Form 2 (MPEG) files and folders apart, and the file number their sectors
// carry.  Files lie where the disc's layout puts them, also outside the
// track (the MPEG tracks).

#include <cstdint>
#include <string>
#include <vector>

namespace vcdvideo {

class XaFileSystem {
public:
    XaFileSystem();

    // Adds a folder or a file under a folder (0 is the root); the name is
    // an ISO 9660 identifier without version.  Returns the entry's index.
    int addFolder(int parent, const std::string& name);
    // size: bytes the record gives; form2: an MPEG file of Form 2 sectors.
    int addFile(int parent, const std::string& name, uint32_t lba, uint32_t size, bool form2, uint8_t fileNumber);
    void setFile(int file, uint32_t lba, uint32_t size);
    const std::string& name(int entry) const { return m_entries[(size_t)entry].name; }
    int parent(int entry) const { return m_entries[(size_t)entry].parent; }
    bool isFolder(int entry) const { return m_entries[(size_t)entry].folder; }
    uint32_t lba(int entry) const { return m_entries[(size_t)entry].lba; }
    // A child by name (case as given), or -1.
    int child(int folder, const std::string& name) const;

    // Sectors of a folder's records, of the path tables (each).
    uint32_t folderSectors(int folder) const;
    uint32_t pathTableSectors() const;
    void placeFolder(int folder, uint32_t lba) { m_entries[(size_t)folder].lba = lba; }
    uint32_t folderLba(int folder) const { return m_entries[(size_t)folder].lba; }
    // Folders in path-table order (the root first).
    std::vector<int> folders() const;

    // The structures, once every entry is placed.
    std::vector<uint8_t> folderRecords(int folder) const;
    std::vector<uint8_t> pathTable(bool bigEndian) const;
    struct Volume {
        std::string label, systemId = "CD-RTOS CD-BRIDGE", applicationId, preparerId;
        uint32_t sectors = 0;          // volume space
        uint32_t pathTableL = 0, pathTableM = 0;
    };
    std::vector<uint8_t> primaryDescriptor(const Volume& volume) const;
    static std::vector<uint8_t> terminator();

private:
    struct Entry {
        std::string name;
        bool folder = false;
        int parent = 0;
        uint32_t lba = 0, size = 0;
        bool form2 = false;
        uint8_t fileNumber = 0;
        std::vector<int> children;  // sorted as ISO 9660 orders records
    };
    std::vector<uint8_t> record(const Entry& e, const std::string& id, uint32_t lba, uint32_t size) const;
    void sortChildren(int folder);

    std::vector<Entry> m_entries;
    uint8_t m_time[7];
};

}  // namespace vcdvideo
