#pragma once
// Runs fn(i) for i in [0, count) on the machine's processors.

#include <functional>

namespace mpegcodec {

void ParallelFor(int count, const std::function<void(int)>& fn);

}  // namespace mpegcodec
