// Frame times of a run and their percentiles, for --frame-stats.
#pragma once

#include <string>
#include <vector>

namespace pf::render {

class FrameStats {
  public:
    FrameStats() { seconds_.reserve(1 << 16); }
    void add(double seconds) { seconds_.push_back(seconds); }
    size_t count() const { return seconds_.size(); }
    // The frame time below which `percent` of the frames fall (nearest rank), in seconds.
    double percentile(double percent) const;
    // "frame time over 600 frames: p50 16.6 ms, p90 17.1 ms, p99 18.0 ms, max 25.3 ms"
    std::string report() const;

  private:
    std::vector<double> seconds_;
};

}  // namespace pf::render
