// Where OpenAL's mix goes: the sound device, or the loopback renderer that the game itself
// drives one frame at a time (headless runs, captures, and the silent stand-in when there is no
// device). Extensions are looked up at run time: the browser's OpenAL has neither loopback nor
// HRTF, and the game must still run there.
#pragma once

#include <AL/alc.h>

#include <cstdint>
#include <string>

namespace pf {

class AlOutput {
  public:
    static constexpr int kChannels = 2;

    enum class Kind { Device, Loopback };

    AlOutput() = default;
    AlOutput(const AlOutput&) = delete;
    AlOutput& operator=(const AlOutput&) = delete;
    ~AlOutput();

    // The default sound device; false with a reason when there is none.
    bool openDevice(std::string& error, int rate, bool hrtf);
    // The loopback renderer at `rate`, stereo float; false where the library lacks it.
    bool openLoopback(std::string& error, int rate, bool hrtf);
    void close();

    bool open() const { return context_ != nullptr; }
    Kind kind() const { return kind_; }
    int rate() const { return rate_; }
    // Makes this output's context the one AL calls go to (several engines may live at once).
    void bind() const;

    // Headphone rendering; false when the output cannot do it (no HRTF extension or data).
    bool setHrtf(bool on);
    bool hrtf() const { return hrtfOn_; }

    // Loopback only: mixes the next `frames` stereo frames into `out`.
    void render(float* out, int frames);

  private:
    bool makeContext(std::string& error, bool hrtf);
    int attributes(int* out, bool hrtf) const;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    Kind kind_ = Kind::Device;
    int rate_ = 0;
    bool hrtfOn_ = false;
    void* renderSamples_ = nullptr;  // alcRenderSamplesSOFT
    void* resetDevice_ = nullptr;    // alcResetDeviceSOFT
};

}  // namespace pf
