#pragma once
// The ISO 9660 file system of a Video CD's first track, with the CD-ROM XA
// extensions a player reads: the "CD-XA001" mark of the volume descriptor
// and, in every directory record, the attributes that tell Form 1 files,
// Form 2 (MPEG) files and folders apart, and the file number their sectors
// carry; optionally a Joliet tree beside it with the entries' long names.
// Files lie where the disc's layout puts them, also outside the track (the
// MPEG tracks).

#include <cstdint>
#include <string>
#include <vector>

namespace vcdvideo {

class XaFileSystem {
    enum Tree { Iso, Joliet };

public:
    // joliet: the volume descriptors, directories and path tables of a
    // Joliet tree follow the ISO 9660 ones.
    explicit XaFileSystem(bool joliet = false);

    // Adds a folder or a file under a folder (0 is the root); the name is
    // an ISO 9660 identifier without version, longName the Joliet name
    // (empty: the ISO 9660 name).  Returns the entry's index.
    int addFolder(int parent, const std::string& name, const std::u16string& longName = std::u16string());
    // size: bytes the record gives; form2: an MPEG file of Form 2 sectors.
    int addFile(int parent, const std::string& name, uint32_t lba, uint32_t size, bool form2, uint8_t fileNumber,
                const std::u16string& longName = std::u16string());
    void setFile(int file, uint32_t lba, uint32_t size);
    const std::string& name(int entry) const { return m_entries[(size_t)entry].name; }
    const std::u16string& longName(int entry) const { return m_entries[(size_t)entry].longName; }
    int parent(int entry) const { return m_entries[(size_t)entry].parent; }
    bool isFolder(int entry) const { return m_entries[(size_t)entry].folder; }
    uint32_t lba(int entry) const { return m_entries[(size_t)entry].lba[Iso]; }
    // A child by ISO 9660 name (case as given), or -1.
    int child(int folder, const std::string& name) const;
    const std::vector<int>& children(int folder) const { return m_entries[(size_t)folder].children[Iso]; }

    // Places the directories and path tables from the sector after the
    // volume descriptors (18, or 19 with Joliet); false when they reach
    // `limit`.
    bool place(uint32_t limit);
    uint32_t folderLba(int folder) const { return m_entries[(size_t)folder].lba[0]; }

    struct Volume {
        std::string label, systemId = "CD-RTOS CD-BRIDGE", applicationId, preparerId;
        uint32_t sectors = 0;  // volume space
    };
    // Once every entry is placed: the volume descriptors from sector 16, the
    // directories and the path tables, each run of sectors with its first.
    struct Run {
        uint32_t lba;
        std::vector<uint8_t> bytes;
    };
    std::vector<Run> structures(const Volume& volume) const;

private:
    struct Entry {
        std::string name;
        std::u16string longName;
        bool folder = false;
        int parent = 0;
        uint32_t lba[2] = {0, 0};  // a folder's in each tree; a file's in both
        uint32_t size = 0;
        bool form2 = false;
        uint8_t fileNumber = 0;
        std::vector<int> children[2];  // sorted as each tree orders its records
    };
    int add(int parent, Entry e);
    std::string identifier(const Entry& e, Tree tree) const;
    std::vector<uint8_t> record(const Entry& e, Tree tree, const std::string& id, uint32_t size) const;
    uint32_t folderSectors(int folder, Tree tree) const;
    std::vector<uint8_t> folderRecords(int folder, Tree tree) const;
    // Folders in path-table order (the root first).
    std::vector<int> folders(Tree tree) const;
    std::vector<uint8_t> pathTable(Tree tree, bool bigEndian) const;
    std::vector<uint8_t> descriptor(const Volume& volume, Tree tree) const;

    bool m_joliet;
    std::vector<Entry> m_entries;
    uint32_t m_pathL[2] = {0, 0}, m_pathM[2] = {0, 0};
    uint8_t m_time[7];
};

}  // namespace vcdvideo
