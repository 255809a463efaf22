#pragma once
// Worker threads that share the rows of a picture (or the slices the DVD
// shrinker re-quantises): made with their owner and ended with it, so that
// no thread outlives the code it runs.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mpegcodec {

class WorkerPool {
public:
    // One thread a processor, `most` at most (this thread among them).
    explicit WorkerPool(int most = 8);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs fn(i) for i in [0, count) on the threads and returns when all
    // are done.
    void run(int count, const std::function<void(int)>& fn);

private:
    void work();
    void serve();

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const std::function<void(int)>* m_fn = nullptr;
    int m_count = 0;
    std::atomic<int> m_next{0};
    int m_busy = 0;
    unsigned m_generation = 0;
    bool m_stop = false;
};

// fn(i) for i in [0, count): on the pool's threads, or here without one.
void ParallelFor(WorkerPool* pool, int count, const std::function<void(int)>& fn);

}  // namespace mpegcodec
