#pragma once

#include <cstddef>
#include <string>

namespace isp84 {

enum class SmallFileRead { Read, Missing, Failed };

// Reads the whole of a small text file a person keeps (a settings file)
// into text. Missing when nothing is at path; Failed, with the reason in
// error, when it cannot be read, is no regular file or holds more than
// mostBytes.
SmallFileRead ReadSmallTextFile(const std::string& path, std::size_t mostBytes, std::string& text,
                                std::string& error);

}  // namespace isp84
