#pragma once
// Writing a layout as a disc image: ISO 9660 with Joliet, UDF, or both
// (bridge), as a new disc or as a session appended after earlier ones.

#include <discfs/Layout.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace discfs {

struct WriteOptions {
    // First block of the session on the disc; 0 for a new disc.  The tree
    // addresses every extent absolutely, so earlier files (Node::prior) stay
    // where they are.
    uint32_t startLba = 0;
    // ISO 9660 interchange level: 0 = as needed (2, or 3 when a file needs
    // several extents); 1 or 2 refuse files of 4 GiB and more.
    int isoLevel = 0;
};

// Receives the session's bytes in order, block by block.
class BlockSink {
public:
    virtual ~BlockSink() {}
    virtual HRESULT write(const void* data, size_t len) = 0;
    // Room for up to `want` bytes (a whole number of blocks; at least one
    // block is given, never more than asked) that the caller fills and hands
    // over with commit().  A sink with a buffer of its own lends it, so a
    // file's bytes are read straight into it with no copy in between.  Only
    // one reservation is open at a time.
    virtual HRESULT reserve(size_t want, uint8_t** room, size_t* got);
    // Takes the first `len` bytes of the open reservation (len <= got).
    virtual HRESULT commit(size_t len);
    // Takes `len` bytes that stay valid while `owner` is held: a sink that
    // writes on another thread keeps `owner` until they are written instead
    // of copying them.  The caller must not change them afterwards.
    virtual HRESULT lend(const std::shared_ptr<const void>& owner, const uint8_t* data, size_t len);

private:
    std::vector<uint8_t> m_scratch;  // the default reservation
};

// Progress: bytes done and total; return false to cancel (E_ABORT).
using ProgressFn = std::function<bool(uint64_t done, uint64_t total)>;

// Size of the session in 2048-byte blocks: exactly what WriteSession writes.
HRESULT ComputeSessionBlocks(const Layout& layout, const WriteOptions& options, uint64_t* blocks);

// Writes the session's blocks (startLba .. startLba + blocks - 1) to a sink.
HRESULT WriteSession(const Layout& layout, const WriteOptions& options, BlockSink& sink,
                     const ProgressFn& progress);

// Writes a plain image file (".iso").  The file appears under its name only
// when complete (written under a temporary name, then renamed); on any
// failure no file is left under the name.
HRESULT WriteIsoFile(const Layout& layout, const WriteOptions& options, const std::wstring& path,
                     const ProgressFn& progress);

// Appends a session to an existing plain image file at options.startLba
// (0 = the first block after the file's end).  On failure the file is cut
// back to its former length.
HRESULT AppendSessionToFile(const Layout& layout, WriteOptions options, const std::wstring& path,
                            const ProgressFn& progress, uint32_t* sessionStart);

// Where each file of the layout appears in the image (for listings and
// tests): view 'I' the ISO 9660 tree, 'J' Joliet, 'U' UDF; path with '/'.
using ListingFn = std::function<void(char view, const std::wstring& path, const Node& node)>;
HRESULT ListImagePaths(const Layout& layout, const WriteOptions& options, const ListingFn& fn);

}  // namespace discfs
