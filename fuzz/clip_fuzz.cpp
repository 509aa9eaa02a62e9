// Clip and controller files: any bytes give a parsed file or one error line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/animation/Clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto clip = pf::anim::ParseClip(text, "fuzz.clip.json", error);
    if (!clip && error.empty()) __builtin_trap();
    if (clip)
        for (const auto& track : clip->tracks) (void)track.sample(clip->length * 0.5f);
    // A state's external clip resolves to the same bytes read as a clip file.
    pf::anim::ClipSource source = [&](const std::string&, std::string& why) {
        return pf::anim::ParseClip(text, "fuzz.clip.json", why);
    };
    error.clear();
    auto controller = pf::anim::ParseController(text, "fuzz.controller.json", source, error);
    if (!controller && error.empty()) __builtin_trap();
    return 0;
}
