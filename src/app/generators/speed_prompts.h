#pragma once

#include <cstdint>
#include <string_view>

namespace Program {

// Both prompts work on the cursor's row (the caller puts the cursor at its start) and write a red
// message on the row below after a wrong entry (broken at spaces onto the rows below that in a
// window too narrow for it), then wait for Enter (ask again on the same row)
// or Escape. They take no lock: callers run them only while their worker draws nothing.
// Return true with the accepted value in `speed`, or false with `speed` = 0 after Escape, when
// both rows are blank again.

// Word-cycle numbers per second: 1 to 2048.
bool PromptSpeedWithValidation(std::string_view prompt, std::int32_t& speed);
// Coin flips per second: 1 to 16.
bool PromptCoinFlipSpeedWithValidation(std::string_view prompt, std::int32_t& speed);

// The fastest speeds the generators run at: flips and words per second.
inline constexpr std::int32_t kMaxFlipSpeed = 16;
inline constexpr std::int32_t kMaxCycleSpeed = 2048;

// The messages after a wrong entry.
inline constexpr std::string_view kCycleSpeedMessage =
    "Invalid Selection. Press Enter To Try Again, or ESC To Go Back.";
inline constexpr std::string_view kFlipSpeedMessage =
    "Invalid Selection. Enter A Speed From 1 To 16. Press Enter To Try Again, or ESC To Go Back.";

// Rows a message takes below the prompt at the buffer width.
int SpeedMessageRows(std::string_view message, int bufferWidth);

}  // namespace Program
