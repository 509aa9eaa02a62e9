/*
 * Turns recorded frame times into nearest-rank percentiles and a one-line summary in milliseconds;
 * each percentile sorts its own copy, so seconds_ keeps the order in which frames were added.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pf::render {

double FrameStats::percentile(double percent) const {
    if (seconds_.empty()) return 0;
    std::vector<double> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    // Five frames at 50 percent: ceil(0.5 * 5) = 3, so index 2, the middle one.
    double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * double(sorted.size()));
    // Zero percent has rank 0, where subtracting 1 would wrap around, so it takes the smallest
    // time.
    size_t i = rank < 1 ? 0 : size_t(rank) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

std::string FrameStats::report() const {
    if (seconds_.empty()) return "frame time: no frames";
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "frame time over %zu frames: p50 %.2f ms, p90 %.2f ms, p95 %.2f ms, p99 %.2f "
                  "ms, max %.2f ms",
                  seconds_.size(), percentile(50) * 1e3, percentile(90) * 1e3, percentile(95) * 1e3,
                  percentile(99) * 1e3, percentile(100) * 1e3);
    return buf;
}

}  // namespace pf::render
