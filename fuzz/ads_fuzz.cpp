// The advert settings: any bytes, as the --ads text or as a settings file, give settings or
// one error line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ads/AdsService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    pf::AdsService::Settings settings;
    if (!pf::AdsService::ParseSettings(text, settings, error) && error.empty()) __builtin_trap();
    if (error.empty() && (settings.fill < 0 || settings.fill > 1 || settings.latency < 0))
        __builtin_trap();
    error.clear();
    pf::AdsService ads;
    if (!ads.readSettings(text, "fuzz.json", error) && error.empty()) __builtin_trap();
    return 0;
}
