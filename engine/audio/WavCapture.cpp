#include "engine/audio/WavCapture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pf {

namespace {

void put32(unsigned char* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
void put16(unsigned char* at, uint16_t v) {
    at[0] = static_cast<unsigned char>(v);
    at[1] = static_cast<unsigned char>(v >> 8);
}

// The 44-byte header of a PCM WAVE file holding `dataBytes` of samples.
void header(unsigned char* h, int rate, int channels, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // integer PCM
    put16(h + 22, uint16_t(channels));
    put32(h + 24, uint32_t(rate));
    put32(h + 28, uint32_t(rate * channels * 2));
    put16(h + 32, uint16_t(channels * 2));
    put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
}

// A RIFF file counts its bytes in 32 bits: about six hours of 48 kHz stereo.
constexpr uint64_t kMaxData = 0xFFFFFFFFull - 36;

}  // namespace

WavCapture::~WavCapture() {
    std::string ignored;
    close(ignored);
}

bool WavCapture::open(const std::string& path, int rate, int channels, std::string& error) {
    path_ = path;
    channels_ = channels;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = path + ": cannot be written: " + std::strerror(errno);
        return false;
    }
    unsigned char h[44];
    header(h, rate, channels, 0);
    failed_ = std::fwrite(h, 1, sizeof h, file_) != sizeof h;
    rate_ = rate;
    return true;
}

void WavCapture::write(const int16_t* frames, int count) {
    if (!file_ || failed_ || count <= 0) return;
    const size_t samples = size_t(count) * size_t(channels_);
    if (dataBytes_ + samples * 2 > kMaxData) {
        failed_ = true;
        return;
    }
    // Little-endian on disk, whatever the machine.
    unsigned char buffer[4096];
    size_t done = 0;
    while (done < samples) {
        const size_t n = std::min(samples - done, sizeof buffer / 2);
        for (size_t i = 0; i < n; ++i) put16(buffer + 2 * i, uint16_t(frames[done + i]));
        if (std::fwrite(buffer, 2, n, file_) != n) failed_ = true;
        done += n;
    }
    dataBytes_ += samples * 2;
}

bool WavCapture::close(std::string& error) {
    if (!file_) return true;
    unsigned char h[44];
    header(h, rate_, channels_, uint32_t(dataBytes_));
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 &&
              std::fwrite(h, 1, sizeof h, file_) == sizeof h;
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) error = path_ + ": the sound of the run could not be written in full";
    return ok;
}

}  // namespace pf
