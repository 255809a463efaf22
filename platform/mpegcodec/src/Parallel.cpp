/*
 * Shares an indexed loop between waiting threads and the caller, which draw indices from one
 * counter, so uneven items balance out. run publishes the job under the mutex, raises the
 * generation, works along and returns once every thread has reported back. The pool holds a single
 * job, so calls to run on a pool with threads must not overlap or nest.
 */
#include <mpegcodec/WorkerPool.h>

#include <windows.h>

#include <algorithm>

namespace mpegcodec {

WorkerPool::WorkerPool(int most) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    const int n = std::min(std::max(1, most), std::max(1, (int)info.dwNumberOfProcessors));
    // Starts at 1 because the thread that calls run is a worker too.
    for (int t = 1; t < n; ++t) m_threads.emplace_back([this] { serve(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

void WorkerPool::run(int count, const std::function<void(int)>& fn) {
    if (m_threads.empty() || count <= 1) {
        for (int i = 0; i < count; ++i) fn(i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fn = &fn;
        m_count = count;
        m_next = 0;
        // Counts threads, not items: each must pass through this generation before fn may go out
        // of scope.
        m_busy = (int)m_threads.size();
        ++m_generation;
    }
    m_wake.notify_all();
    work();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
    m_fn = nullptr;
}

void WorkerPool::work() {
    for (int i; (i = m_next.fetch_add(1)) < m_count;) (*m_fn)(i);
}

void WorkerPool::serve() {
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop) return;
            seen = m_generation;
        }
        work();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_busy == 0) m_done.notify_one();
    }
}

void ParallelFor(WorkerPool* pool, int count, const std::function<void(int)>& fn) {
    if (pool) {
        pool->run(count, fn);
    } else {
        for (int i = 0; i < count; ++i) fn(i);
    }
}

}  // namespace mpegcodec
