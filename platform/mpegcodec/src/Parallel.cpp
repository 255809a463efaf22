#include "Parallel.h"

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

namespace mpegcodec {

namespace {

int Processors() {
    static const int n = [] {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        int k = (int)info.dwNumberOfProcessors;
        return k < 1 ? 1 : k > 8 ? 8 : k;
    }();
    return n;
}

}  // namespace

void ParallelFor(int count, const std::function<void(int)>& fn) {
    int threads = std::min(Processors(), count);
    if (threads <= 1) {
        for (int i = 0; i < count; ++i) fn(i);
        return;
    }
    std::atomic<int> next(0);
    auto work = [&] {
        for (int i; (i = next.fetch_add(1)) < count;) fn(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
}

}  // namespace mpegcodec
