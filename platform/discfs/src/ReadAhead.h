#pragma once
// Reads small source files ahead on several threads, so that opening many
// files (each open costs a round trip to the system under some hosts, and
// round trips of several threads overlap) keeps pace with writing the
// image.  The files are handed out strictly in the order given; memory is
// bounded by a window of files and bytes read but not yet taken.
//
// The threads take the files in batches and signal a batch once it is
// read: waking a thread can itself cost a round trip to the system, so
// there is one wake-up per batch, not per file.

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
    // (waits for them).
    HRESULT next(std::vector<uint8_t>* bytes);

private:
    struct Slot {
        HRESULT hr = S_OK;
        std::vector<uint8_t> data;
    };
    static const size_t kBatch = 32;                 // files a thread takes at once
    static const size_t kWindowBatches = 64;         // batches read ahead at most
    static const uint64_t kWindowBytes = 32u << 20;  // and their bytes at most

    void work();
    bool batchTakeable() const;  // under m_lock

    std::vector<const PlanFile*> m_files;
    std::vector<Slot> m_slots;
    size_t m_batches;
    std::vector<uint64_t> m_batchBytes;
    std::unique_ptr<std::atomic<bool>[]> m_batchDone;
    size_t m_taken = 0;            // batches taken by the threads
    size_t m_consumedBatches = 0;  // batches wholly handed out
    size_t m_consumed = 0;         // files handed out (the caller's thread only)
    uint64_t m_bytesAhead = 0;     // of the batches taken but not yet handed out
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::condition_variable m_workable, m_ready;
    std::vector<std::thread> m_threads;
};

}  // namespace discfs
