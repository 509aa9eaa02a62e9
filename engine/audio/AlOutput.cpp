#include "engine/audio/AlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
// Emscripten's OpenAL has no extension header; the names used are defined below where missing.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#include <dlfcn.h>

#include <cstdlib>

// The browser's headers may lack these; the values are the extensions' own.
#ifndef ALC_FORMAT_CHANNELS_SOFT
#define ALC_FORMAT_CHANNELS_SOFT 0x1990
#define ALC_FORMAT_TYPE_SOFT 0x1991
#define ALC_STEREO_SOFT 0x1501
#define ALC_FLOAT_SOFT 0x1406
#endif
#ifndef ALC_HRTF_SOFT
#define ALC_HRTF_SOFT 0x1992
#endif
#ifndef ALC_OUTPUT_LIMITER_SOFT
#define ALC_OUTPUT_LIMITER_SOFT 0x199A
#endif

namespace pf {

namespace {

using OpenLoopback = ALCdevice* (*)(const ALCchar*);
using RenderSamples = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
using ResetDevice = ALCboolean (*)(ALCdevice*, const ALCint*);

// ALSA prints a dozen lines of its own to stderr when a machine has no sound card, and OpenAL
// adds its own; our one "no sound" warning says it better. ALSA's handler is set in the copy
// of the library OpenAL loads (the same one, loaded once per process).
extern "C" void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void quietLibraries() {
    static bool done = false;
    if (done) return;
    done = true;
    // Read when OpenAL first starts; someone chasing a sound fault may still ask for more.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifndef __EMSCRIPTEN__
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(quietAlsa);
        // Kept open: the handler must stay in the library OpenAL goes on using.
#endif
}

}  // namespace

AlOutput::~AlOutput() { close(); }

int AlOutput::attributes(int* out, bool hrtf) const {
    int n = 0;
    if (kind_ == Kind::Loopback) {
        out[n++] = ALC_FORMAT_CHANNELS_SOFT;
        out[n++] = ALC_STEREO_SOFT;
        // Float, then rounded by us: OpenAL would dither its own 16-bit output, and a capture
        // of silence must be silent.
        out[n++] = ALC_FORMAT_TYPE_SOFT;
        out[n++] = ALC_FLOAT_SOFT;
    }
    out[n++] = ALC_FREQUENCY;
    out[n++] = rate_;
    if (alcIsExtensionPresent(device_, "ALC_SOFT_HRTF")) {
        out[n++] = ALC_HRTF_SOFT;
        out[n++] = hrtf ? ALC_TRUE : ALC_FALSE;
    }
    // Peaks above full scale are held down smoothly instead of clipped flat.
    if (alcIsExtensionPresent(device_, "ALC_SOFT_output_limiter")) {
        out[n++] = ALC_OUTPUT_LIMITER_SOFT;
        out[n++] = ALC_TRUE;
    }
    out[n++] = 0;
    return n;
}

bool AlOutput::makeContext(std::string& error, bool hrtf) {
    int attrs[16];
    attributes(attrs, hrtf);
    context_ = alcCreateContext(device_, attrs);
    if (!context_) {
        error = "cannot start OpenAL on it";
        alcCloseDevice(device_);
        device_ = nullptr;
        return false;
    }
    bind();
    if (alcIsExtensionPresent(device_, "ALC_SOFT_HRTF"))
        resetDevice_ = reinterpret_cast<void*>(alcGetProcAddress(device_, "alcResetDeviceSOFT"));
    ALCint on = 0;
    if (hrtf && resetDevice_) alcGetIntegerv(device_, ALC_HRTF_SOFT, 1, &on);
    hrtfOn_ = on != 0;
    return true;
}

bool AlOutput::openDevice(std::string& error, int rate, bool hrtf) {
    close();
    quietLibraries();
    kind_ = Kind::Device;
    rate_ = rate;
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        error = "cannot open the sound device";
        return false;
    }
    if (!makeContext(error, hrtf)) return false;
    ALCint have = rate;
    alcGetIntegerv(device_, ALC_FREQUENCY, 1, &have);
    rate_ = have > 0 ? have : rate;
    return true;
}

bool AlOutput::openLoopback(std::string& error, int rate, bool hrtf) {
    close();
    quietLibraries();
    kind_ = Kind::Loopback;
    rate_ = rate;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "this OpenAL has no loopback renderer";
        return false;
    }
    auto openLoopback =
        reinterpret_cast<OpenLoopback>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples_ = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    device_ = openLoopback && renderSamples_ ? openLoopback(nullptr) : nullptr;
    if (!device_) {
        error = "cannot open OpenAL's loopback renderer";
        return false;
    }
    return makeContext(error, hrtf);
}

void AlOutput::close() {
    if (context_) {
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        context_ = nullptr;
    }
    if (device_) alcCloseDevice(device_);
    device_ = nullptr;
    renderSamples_ = nullptr;
    resetDevice_ = nullptr;
    hrtfOn_ = false;
}

void AlOutput::bind() const {
    if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

bool AlOutput::setHrtf(bool on) {
    if (!context_) return false;
    if (on == hrtfOn_) return true;
    if (!resetDevice_) return !on;
    int attrs[16];
    attributes(attrs, on);
    if (!reinterpret_cast<ResetDevice>(resetDevice_)(device_, attrs)) return false;
    ALCint now = 0;
    alcGetIntegerv(device_, ALC_HRTF_SOFT, 1, &now);
    hrtfOn_ = now != 0;
    return hrtfOn_ == on;
}

void AlOutput::render(float* out, int frames) {
    if (kind_ != Kind::Loopback || !renderSamples_ || frames <= 0) return;
    reinterpret_cast<RenderSamples>(renderSamples_)(device_, out, frames);
}

}  // namespace pf
