// Preference files from a damaged disk or a curious player: parsing never crashes, what loads
// is flat, and it saves to text that loads back to the same store without a word.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    pf::PrefsStore store;
    std::string error;
    std::vector<std::string> dropped;
    if (!store.parse(text, error, &dropped)) {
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
    for (const std::string& key : dropped)
        if (store.has(key)) std::abort();  // a nested value never stays
    const std::string saved = store.serialize();
    pf::PrefsStore again;
    std::vector<std::string> droppedAgain;
    if (!again.parse(saved, error, &droppedAgain) || !droppedAgain.empty()) std::abort();
    if (again.serialize() != saved) std::abort();
    return 0;
}
