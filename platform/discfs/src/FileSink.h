#pragma once
// A BlockSink over a Win32 file handle.  The caller fills a ring of blocks
// small enough to stay in the processor's caches while a second thread
// writes each filled block out, so reading the sources and writing the
// image overlap and every write call copies from cache (writes of several
// MiB from memory run several times slower).  Long runs of zero bytes are
// passed over rather than written (a sparse file where the file system
// allows it), so the sink must only ever write past the end of the file.
// Bytes lent to it are written from where they are, the ring holding their
// owner instead of a copy; lent runs that follow each other in memory go out
// in one write call of at most a block's size.

#include "Doorbell.h"
#include <discfs/ImageWriter.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace discfs {

class FileSink : public BlockSink {
public:
    static const size_t kSlotSize = 128 << 10;  // bytes per write call at most
    static const size_t kSlots = 16;

    explicit FileSink(HANDLE file);
    ~FileSink();  // waits for the write in progress; unwritten bytes are dropped
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    // A write error shows in a later write() or in flush().
    HRESULT write(const void* data, size_t len) override;
    // Lends the free end of the block being filled.
    HRESULT reserve(size_t want, uint8_t** room, size_t* got) override;
    HRESULT commit(size_t len) override;
    HRESULT lend(const std::shared_ptr<const void>& owner, const uint8_t* data, size_t len) override;
    // Writes everything buffered and waits for it.
    HRESULT flush();

private:
    uint8_t* slot(uint32_t n) { return m_ring.data() + size_t(n % kSlots) * kSlotSize; }
    HRESULT room();     // waits until the block to fill is free
    HRESULT handOff();  // gives the filled block to the writer thread
    HRESULT handOffLent();  // gives the lent run to the writer thread
    HRESULT writeOut(const uint8_t* data, size_t len);  // on the thread
    void work();

    HANDLE m_file;
    std::vector<uint8_t> m_ring;       // kSlots blocks of kSlotSize
    size_t m_length[kSlots] = {};      // bytes of each handed block
    const uint8_t* m_data[kSlots] = {};  // where they are: its slot, or lent
    std::shared_ptr<const void> m_owner[kSlots];  // of lent bytes, until written
    // The lent run not yet handed over (none while a block is being filled).
    std::shared_ptr<const void> m_lentOwner;
    const uint8_t* m_lent = nullptr;
    size_t m_lentLength = 0;
    size_t m_fill = 0;                 // bytes in block m_handed, the one being filled
    // Blocks given to the thread and blocks it is done with, counted modulo
    // 2^32 (kSlots divides it, so block n always has slot n % kSlots).
    std::atomic<uint32_t> m_handed{0};
    std::atomic<uint32_t> m_written{0};
    std::atomic<bool> m_stop{false};
    std::atomic<HRESULT> m_error{S_OK};  // the first write error
    bool m_skipped = false;  // the last bytes were passed over (thread, then flush)
    Doorbell m_workBell, m_roomBell;
    std::thread m_thread;
};

// Writes a file through a FileSink under a temporary name beside it and
// renames it to its name only when everything succeeded; on failure the
// temporary file is deleted, so no half-written file ever carries the name.
HRESULT WriteFileAtomically(const std::wstring& path, const std::function<HRESULT(FileSink& sink)>& write);

}  // namespace discfs
