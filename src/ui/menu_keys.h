#pragma once

#include "platform/console/console.h"

namespace Program {

// A menu's numbered choice n (1..9) is the digit key n of the main row or the keypad key n;
// the typed character and the modifier keys do not matter.
constexpr bool IsMenuChoice(int keyCode, int choice) {
    return keyCode == Platform::Key::D0 + choice || keyCode == Platform::Key::NumPad0 + choice;
}

}  // namespace Program
