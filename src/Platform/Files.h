#pragma once
// One resolver for every data path the game names: backslashes become '/', a leading ".\"
// is the current folder, and a component missing with its exact case is matched
// case-insensitively (data folders copied from Windows discs).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The path to open for reading: the existing file of any case, else the name as given.
std::string PlatResolvePath(const std::string& gamePath);
// The path to write: an existing file of any case, else the name as given (folders resolved).
std::string PlatResolveWritePath(const std::string& gamePath);

// fopen through the resolver ("r..." modes read, others write).
FILE* PlatOpenFile(const std::string& gamePath, const char* mode);
bool PlatFileExists(const std::string& gamePath);
bool PlatDirectoryExists(const std::string& gamePath);
// The whole file; false when it cannot be read.
bool PlatReadWholeFile(const std::string& gamePath, std::vector<uint8_t>& bytes);
// A settings file named on this machine (no game path): only a regular file of at most
// maxBytes is read, so a device, a FIFO or a folder never reads for ever. False with the
// reason in `error` ("not a regular file", "larger than N bytes", the system's error) and
// *missing set when there is no such file.
bool PlatReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error,
                         bool* missing = nullptr);

// Writes the file through a temporary file in the same folder, every write, the flush and the
// close checked, then renamed over the target: on any failure the old file stays as it was and
// the temporary file is removed. False on failure.
bool PlatReplaceFile(const std::string& gamePath, const std::vector<uint8_t>& bytes);
// Tests: makes PlatReplaceFile's writes fail once this many bytes are written (SIZE_MAX: never).
void PlatFailWritesAfter(std::size_t bytes);
