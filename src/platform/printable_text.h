#pragma once

#include <string>
#include <string_view>

namespace isp84 {

// The text with its control characters written as C escapes (\n, \t, \x1b),
// so that a name the user gave cannot split a line or reach the terminal as
// a command. Every other byte, UTF-8 included, stays as it is.
std::string PrintableText(std::string_view text);

}  // namespace isp84
