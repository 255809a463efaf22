#pragma once
// Reading a disc's ISO 9660 / Joliet tree back into a layout, so that a new
// session can keep every earlier file where it is.

#include <discfs/Layout.h>
#include <windows.h>

#include <vector>

namespace discfs {

// Blocks of a disc or image (2048 bytes each, absolute addresses).
class BlockSource {
public:
    virtual ~BlockSource() {}
    virtual HRESULT read(uint32_t lba, uint32_t count, void* buffer) = 0;
    // Bytes from block 0 to the end of what can be read; ~0 when not known.
    virtual uint64_t size() const { return ~0ull; }
};

// A plain image file as a block source.
class FileBlockSource : public BlockSource {
public:
    FileBlockSource() {}
    ~FileBlockSource() override;
    HRESULT open(const std::wstring& path);
    HRESULT read(uint32_t lba, uint32_t count, void* buffer) override;
    // Bytes at any offset; fails beyond the end of the file.
    HRESULT readAt(uint64_t offset, size_t len, void* buffer);
    uint64_t size() const override { return m_size; }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    uint64_t m_size = 0;
};

// Start blocks of the sessions of an image: the first at 0, each next one
// where the volume of the one before ends (how this library appends), or
// after a CD's lead-out and lead-in gap (11400 blocks after the first
// session, 6900 after later ones).
HRESULT FindSessions(BlockSource& source, std::vector<uint32_t>* starts);

// The volume label of the session that starts at sessionStart: the Joliet
// one when there is one, else the ISO 9660 one, without trailing blanks.
HRESULT ReadVolumeLabel(BlockSource& source, uint32_t sessionStart, std::wstring* label);

// Reads the session that starts at sessionStart into a fresh layout: the
// Joliet tree when there is one, else the ISO 9660 tree.  Every file keeps
// its extents (Node::prior); nextSession receives the first free block.
// Names are made safe where they are read (DiscNames.h).
// S_FALSE: the root was read but some folder below it could not be read
// (whole or in part), or some file's data lies past the end of the volume
// or the source (such a file is left out); the layout holds what could be.
// A root that cannot be read fails.
HRESULT ImportSession(BlockSource& source, uint32_t sessionStart, Layout* layout, uint32_t* nextSession);

}  // namespace discfs
