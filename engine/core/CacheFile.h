// Files of the caches kept on disk between runs (baked nav meshes, rendered sounds): a fixed
// header, then a body. A file is named by its key and written whole to a temporary name of
// its writer's own, then renamed, so runs sharing the folder never see half a file. What a
// header must hold is the caller's; reading only says whether there is a whole header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pf {

// "<folder>/<prefix>-<key as 16 hex digits><extension>".
std::string CacheFileName(const std::string& folder, const char* prefix, uint64_t key,
                          const char* extension);

// A checksum of a file's body (both of TwoHashes folded into one).
uint64_t CacheSum(const void* data, size_t size);

enum class CacheRead { Read, Missing, Spoiled };

// Reads the whole file at `path` into `bytes` and its first `headerSize` bytes into `header`.
// Missing: nothing there, nothing to say. Spoiled: `what` says why ("cannot be read (...)",
// "is cut short").
CacheRead ReadCacheFile(const std::string& path, void* header, size_t headerSize,
                        std::string& bytes, std::string& what);

// Writes `header` then `body` as `path` in `folder`, making the folder if need be. False with
// `why` ("the <cache> folder ... cannot be made", "the <cache> ... cannot be written"), where
// `cache` names the cache ("nav mesh cache"); no temporary file is left behind.
bool WriteCacheFile(const std::string& folder, const std::string& path, const void* header,
                    size_t headerSize, const void* body, size_t bodySize, const char* cache,
                    std::string& why);

}  // namespace pf
