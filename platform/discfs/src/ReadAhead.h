#pragma once
// Reads small source files ahead on a few threads, so that opening many
// files (slow under some systems) overlaps with writing the image.  The
// files are handed out strictly in the order given.

#include "SessionPlan.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace discfs {

class ReadAhead {
public:
    static const uint64_t kMaxFileSize = 256 * 1024;  // larger files are read in the writer's stream
    static bool Suits(const PlanFile& file);

    ReadAhead(std::vector<const PlanFile*> files, unsigned threads);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The bytes of the next file in order (waits for them).
    HRESULT next(std::vector<uint8_t>* bytes);

private:
    struct Slot {
        bool done = false;
        HRESULT hr = S_OK;
        std::vector<uint8_t> data;
    };
    static const size_t kWindow = 256;  // files read ahead at most

    void work();

    std::vector<const PlanFile*> m_files;
    std::vector<Slot> m_slots;
    size_t m_taken = 0, m_consumed = 0;
    bool m_stop = false;
    std::mutex m_lock;
    std::condition_variable m_workable, m_ready;
    std::vector<std::thread> m_threads;
};

}  // namespace discfs
