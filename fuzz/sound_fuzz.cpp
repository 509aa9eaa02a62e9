// Sound files from the content folder: procedural definitions and WAV files never crash the
// loader, and what loads is a clip the mixer can play.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/SoundClip.h"

namespace {

void checkClip(const pf::SoundClip& c) {
    if (c.frequency() <= 0 || c.samples() <= 0 || c.channels() < 1 || c.channels() > 2)
        std::abort();
    for (int i = 0; i < c.samples() * c.channels(); ++i)
        if (!(std::abs(c.data()[i]) <= 1.f)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto clip = pf::RenderSoundDefinition("fuzz", text, error))
        checkClip(*clip);
    else if (error.empty())
        std::abort();
    if (auto clip = pf::DecodeWav("fuzz", data, size, error)) checkClip(*clip);
    return 0;
}
