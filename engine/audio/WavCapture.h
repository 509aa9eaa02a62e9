// A run's sound written as it is rendered: a RIFF/WAVE file of 16-bit stereo frames, whose
// sizes are filled in when it is closed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace pf {

class WavCapture {
  public:
    WavCapture() = default;
    WavCapture(const WavCapture&) = delete;
    WavCapture& operator=(const WavCapture&) = delete;
    ~WavCapture();

    bool open(const std::string& path, int rate, int channels, std::string& error);
    void write(const int16_t* frames, int count);  // `count` frames of interleaved samples
    bool close(std::string& error);                // fills in the sizes; false on a failed write

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int rate_ = 48000;
    int channels_ = 2;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
};

}  // namespace pf
