#pragma once
// Reads a whole data file into memory. Only regular files of a bounded size are read: a
// link to /dev/zero, a FIFO or a directory in a file's place is refused with its own reason.

#include <cstddef>
#include <string>

namespace brakmoor {

// A few MB is plenty for any data file; the bound keeps a runaway file from filling memory.
inline constexpr std::size_t kMaxDataFileBytes = 4u * 1024u * 1024u;

enum class FileRead { Ok, Missing, Refused };

// Missing when nothing is at path; Refused (whyNot says why) for anything else that fails.
FileRead ReadDataFile(const std::string& path, std::string& text, std::string& whyNot);
// False when the file cannot be read, for any reason.
bool ReadTextFile(const std::string& path, std::string& text);

}  // namespace brakmoor
