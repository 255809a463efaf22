#pragma once
// A BlockSink over a Win32 file handle, with a large write buffer that a
// second thread writes out while the caller fills the next one, so reading
// the sources and writing the image overlap.  Long runs of zero bytes are
// passed over rather than written (a sparse file where the file system
// allows it), so the sink must only ever write past the end of the file.

#include <discfs/ImageWriter.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace discfs {

class FileSink : public BlockSink {
public:
    explicit FileSink(HANDLE file);
    ~FileSink();  // waits for the write in progress; unwritten bytes are dropped
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    // A write error shows in a later write() or in flush().
    HRESULT write(const void* data, size_t len) override;
    // Lends the free end of the fill buffer.
    HRESULT reserve(size_t want, uint8_t** room, size_t* got) override;
    HRESULT commit(size_t len) override;
    // Writes everything buffered and waits for it.
    HRESULT flush();

private:
    static const size_t kBufferSize = 4 << 20;

    HRESULT writeOut(const uint8_t* data, size_t len);  // on the thread
    HRESULT handOff();  // gives the filled buffer to the writer thread
    HRESULT waitIdle();
    void work();

    HANDLE m_file;
    std::vector<uint8_t> m_buffer;   // filled by the caller, m_fill bytes so far
    std::vector<uint8_t> m_writing;  // m_writeLen bytes written by the thread (while m_busy)
    size_t m_fill = 0, m_writeLen = 0;
    bool m_busy = false, m_stop = false;
    bool m_skipped = false;          // the last bytes were passed over (thread, then flush)
    HRESULT m_error = S_OK;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::thread m_thread;
};

// Writes a file through a FileSink under a temporary name beside it and
// renames it to its name only when everything succeeded; on failure the
// temporary file is deleted, so no half-written file ever carries the name.
HRESULT WriteFileAtomically(const std::wstring& path, const std::function<HRESULT(FileSink& sink)>& write);

}  // namespace discfs
