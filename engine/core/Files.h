// Files named by a command line, an environment variable or a content folder. A name may be
// a folder, a device or a pipe by mistake; none of these may hang or mislead the game.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

namespace pf {

enum class FileRead { Read, Missing, NotAFile, Failed };

// Reads the whole of a regular file. Nothing there: Missing. A folder, a pipe, a device:
// NotAFile, `why` says which ("a pipe"). A file that cannot be read: Failed, `why` the system's
// reason. Never waits for a pipe's writer.
FileRead ReadRegularFile(const std::string& path, std::string& text, std::string& why);

// Opens a file to write from its start, made if missing. A device (/dev/null) or a pipe that
// someone reads is taken as it is; a pipe nobody reads, a folder or a socket is refused
// (null, `why` says which) rather than waited on.
std::FILE* OpenForWriting(const std::string& path, std::string& why);

// Whether `path` may be written later without hanging: missing, a regular file or a device.
// Empty when it may, else why not ("a pipe", "a folder").
std::string WhyNotWritable(const std::string& path);

// Whether two names reach the same file: the same file on disk (through links too), or,
// where one does not exist yet, the same place once both are made absolute.
bool SameFile(const std::string& a, const std::string& b);
// Whether `path` names an existing file inside the folder `dir` (at any depth).
bool FileInsideFolder(const std::string& path, const std::string& dir);

// "a folder", "a pipe", "a device", "a socket", "not a regular file".
const char* KindOfFile(mode_t mode);

}  // namespace pf
