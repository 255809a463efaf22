#pragma once
// Reads small source files ahead on several threads, so that opening many
// files (each open costs a round trip to the system under some hosts, and
// round trips of several threads overlap) keeps pace with writing the
// image.  The files are handed out strictly in the order given; memory is
// bounded by a window of files and bytes read but not yet taken.
//
// The threads take the files in batches and signal a batch once it is
// read: waking a thread can itself cost a round trip to the system, so
// there is one wake-up per batch, not per file.  A batch's files are read
// one after another into one buffer, each padded to whole blocks, so files
// that follow each other in the image follow each other in memory too and
// the image sink can write them from there, without copying them first.

#include "SessionPlan.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace discfs {

class ReadAhead {
public:
    static const uint64_t kMaxFileSize = 256 * 1024;  // larger files are read in the writer's stream
    static bool Suits(const PlanFile& file);
    static const unsigned kThreads = 16;

    explicit ReadAhead(std::vector<const PlanFile*> files, unsigned threads = kThreads);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The bytes of the next file in order, zero-padded to whole blocks
    // (waits for them): `*len` bytes at `*data`, which stay valid while
    // `*owner` (their batch's buffer) is held.
    HRESULT next(std::shared_ptr<const void>* owner, const uint8_t** data, size_t* len);

private:
    struct Slot {
        HRESULT hr = S_OK;
        size_t offset = 0;  // in the batch's buffer
        size_t length = 0;  // padded to whole blocks
    };
    static const size_t kBatch = 32;                 // files a thread takes at once at most
    static const size_t kBatchBytes = 1u << 20;      // and their bytes, unless one file is larger
    static const size_t kWindowBatches = 64;         // batches read ahead at most
    static const uint64_t kWindowBytes = 32u << 20;  // and their bytes at most

    void work();
    void readBatch(size_t b);
    bool batchTakeable() const;  // under m_lock

    std::vector<const PlanFile*> m_files;
    std::vector<Slot> m_slots;
    std::vector<size_t> m_batchStart;  // first file of each batch, and the end
    size_t m_batches;
    std::vector<uint64_t> m_batchBytes;
    std::vector<std::shared_ptr<std::vector<uint8_t>>> m_buffers;  // each batch's, until handed out
    std::unique_ptr<std::atomic<bool>[]> m_batchDone;
    size_t m_taken = 0;            // batches taken by the threads
    size_t m_consumedBatches = 0;  // batches wholly handed out
    size_t m_consumed = 0;         // files handed out (the caller's thread only)
    size_t m_consumedBatch = 0;    // the batch of the next file to hand out (the caller's thread only)
    uint64_t m_bytesAhead = 0;     // of the batches taken but not yet handed out
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::condition_variable m_workable, m_ready;
    std::vector<std::thread> m_threads;
};

}  // namespace discfs
