#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Whole-file reads and crash-safe whole-file writes for program and bank files.
namespace PresetFileIO
{
// Program and bank files are small (a few kilobytes for this framework's
// plug-ins); anything larger is not such a file and is never read into memory.
inline constexpr long kMaxFileBytes = 16L * 1024L * 1024L;

// Reads the whole file into out. False when the path is empty or null, the file
// cannot be opened or read completely, or it is larger than kMaxFileBytes.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out);

// Writes the bytes to a temporary file beside the file that path names (a
// symbolic link is followed to its target, which stays a link's target),
// checks every byte written and the close, then renames it over that file,
// which keeps its permissions. A file the user may not write (or that is
// marked read-only, for every user) is refused. On any failure the temporary
// file is removed and the file stays as it was.
bool WriteFileReplacing(const char* path, const uint8_t* bytes, size_t size);
} // namespace PresetFileIO
