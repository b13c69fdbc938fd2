#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/memory/secure_containers.h"

namespace Platform {

// Turns the bytes a terminal sends into console key presses. Bytes may arrive split anywhere;
// an incomplete sequence waits for more. A lone Escape cannot be told from the start of an escape
// sequence until the input has been quiet for a moment: the reader then calls Flush().
//
// Keys that have a console key code get it (keys without a character, such as Home or F1, with
// character 0), in the forms of xterm, VT220, rxvt and the Linux console; of the modifiers only
// Shift is reported, so ESC before a key (Alt) gives that key. Mouse reports (SGR and the older
// form) come as mouse reports, never as keys. Every other sequence is still one key, with code 0
// and character 0, and so is a terminal's string (OSC, DCS, APC, PM) up to its BEL or ST: bytes
// are never dropped, nor one key's bytes split into several keys. At most a few dozen bytes wait,
// whatever the input.
class KeyDecoder {
public:
    void Feed(std::span<const std::uint8_t> bytes);
    // The next complete key press, if any.
    std::optional<KeyInfo> Next();
    // The input went quiet: a pending Escape becomes the Escape key, an incomplete sequence one
    // key of code 0.
    void Flush();
    // True while a complete key press waits.
    bool HasKey() const { return !keys_.empty(); }
    // True while bytes of an incomplete sequence wait.
    bool HasPending() const { return !pending_.empty(); }
    // True while the rest of an over-long sequence or string is passed over, without keeping it,
    // up to its end or the quiet.
    bool PassingOver() const { return skipping_ != Skipping::None; }

private:
    // What the bytes after an over-long sequence or string belong to, until it ends.
    enum class Skipping { None, SequenceTail, StringTail };

    // Whether more bytes may still come to complete what is pending, or the input went quiet.
    enum class Input { MayContinue, Quiet };
    void Decode(Input input);
    // The number of leading bytes that belong to the over-long sequence or string being skipped.
    std::size_t SkipTail(std::string_view bytes);

    // Typed passwords and words pass through both: the bytes and the keys are wiped once used.
    SecureString pending_;
    Skipping skipping_ = Skipping::None;
    SecureDeque<KeyInfo> keys_;
};

// The key press a printable character gives, as the US keyboard types it: letters give the
// upper-case letter's code, digits and their shifted symbols the digit key's code.
KeyInfo KeyForCharacter(char32_t ch);

}  // namespace Platform
