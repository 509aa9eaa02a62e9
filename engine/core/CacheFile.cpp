#include "engine/core/CacheFile.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/TwoHashes.h"

namespace pf {

namespace fs = std::filesystem;

std::string CacheFileName(const std::string& folder, const char* prefix, uint64_t key,
                          const char* extension) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return (fs::path(folder) / (std::string(prefix) + "-" + hex + extension)).string();
}

uint64_t CacheSum(const void* data, size_t size) {
    TwoHashes h;
    h.bytes(data, size);
    return h.finishA() ^ h.finishB();
}

CacheRead ReadCacheFile(const std::string& path, void* header, size_t headerSize,
                        std::string& bytes, std::string& what) {
    std::string reason;
    FileRead read = ReadRegularFile(path, bytes, reason);
    if (read == FileRead::Missing) return CacheRead::Missing;
    if (read != FileRead::Read) {
        what = "cannot be read (" + reason + ")";
        return CacheRead::Spoiled;
    }
    if (bytes.size() < headerSize) {
        what = "is cut short";
        return CacheRead::Spoiled;
    }
    std::memcpy(header, bytes.data(), headerSize);
    return CacheRead::Read;
}

bool WriteCacheFile(const std::string& folder, const std::string& path, const void* header,
                    size_t headerSize, const void* body, size_t bodySize, const char* cache,
                    std::string& why) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        why = std::string("the ") + cache + " folder \"" + folder + "\" cannot be made";
        return false;
    }
    // A name of its own per writer, so runs writing the same file at once never mix.
    static std::atomic<unsigned> serial{0};
    const std::string temp =
        path + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f && std::fwrite(header, headerSize, 1, f) == 1 &&
              (bodySize == 0 || std::fwrite(body, 1, bodySize, f) == bodySize);
    ok = f && std::fclose(f) == 0 && ok;
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        why = std::string("the ") + cache + " \"" + path + "\" cannot be written";
    }
    return ok;
}

}  // namespace pf
