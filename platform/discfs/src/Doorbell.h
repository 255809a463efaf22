#pragma once
// Lets one thread wait for a condition that another makes true with plain
// atomic stores.  The waiter first spins, then yields its processor, for
// about as long as the other side needs to hand over one block (tens of
// microseconds), and sleeps only when it takes longer; the other side pays
// for a wake-up only when somebody sleeps.  (A sleep and a wake-up cost
// round trips to the system under some hosts, far more than handing over a
// block of a hundred KiB.)

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace discfs {

class Doorbell {
public:
    // Returns once ready() holds; ready() reads the atomics the other side
    // stores (sequentially consistent, so a ring() is never missed).
    template <class Ready>
    void wait(Ready ready)
    {
        if (ready()) return;
        LARGE_INTEGER start, now, frequency;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        for (;;) {
            if (ready()) return;
            QueryPerformanceCounter(&now);
            int64_t micros = (now.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart;
            if (micros >= kYieldMicros) break;
            if (micros >= kSpinMicros) SwitchToThread();
            else YieldProcessor();
        }
        std::unique_lock<std::mutex> hold(m_lock);
        m_sleepers.fetch_add(1);
        m_wake.wait(hold, ready);
        m_sleepers.fetch_sub(1);
    }

    // Called after making a waiter's condition true.
    void ring()
    {
        if (m_sleepers.load() == 0) return;
        { std::lock_guard<std::mutex> hold(m_lock); }
        m_wake.notify_all();
    }

private:
    static const int64_t kSpinMicros = 50;    // spinning first,
    static const int64_t kYieldMicros = 500;  // then yielding until this long

    std::atomic<int> m_sleepers{0};
    std::mutex m_lock;
    std::condition_variable m_wake;
};

}  // namespace discfs
