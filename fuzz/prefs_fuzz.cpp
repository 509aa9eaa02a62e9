// Preference files from a damaged disk or a curious player: parsing never crashes, and what
// parses saves to text that parses back to the same store.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    pf::PrefsStore store;
    std::string error;
    if (!store.parse(text, error)) {
        if (error.empty() || store.size() != 0) std::abort();
        return 0;
    }
    // Every read answers, whatever the stored types.
    for (std::string_view key : {"MouseSensitivity", "QualityLevel", "MotionBlur", "", "a"}) {
        (void)store.getFloat(key, 0);
        (void)store.getInt(key, 0);
        (void)store.getString(key, "");
        (void)store.has(key);
    }
    const std::string saved = store.serialize();
    pf::PrefsStore again;
    if (!again.parse(saved, error)) std::abort();
    if (again.serialize() != saved) std::abort();
    return 0;
}
