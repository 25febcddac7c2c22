#pragma once

#include <string>
#include <string_view>

namespace isp84::testing {

// Renders console output as a terminal leaves it on screen: CR returns to the
// start of the line, ESC [ K clears from the cursor on, LF starts a new line,
// other characters overwrite. The bell stays in the text as '\a' so tests see
// it. Lines are joined with '\n'; a final unfinished line is kept.
std::string ScreenText(std::string_view raw);

}  // namespace isp84::testing
