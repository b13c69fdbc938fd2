#pragma once

#include <ostream>
#include <string_view>

#include "platform/image/qr_search_process.h"

// Outcomes of a QR search as the tests expect them, and printed when they differ.
namespace Platform {

inline void PrintTo(const QrSearchOutcome& outcome, std::ostream* out) {
    constexpr std::string_view kNames[] = {"Found", "NothingFound", "OutOfTime", "ChildFailed", "Stopped"};
    *out << kNames[static_cast<int>(outcome.end)];
    if (outcome.end == QrSearchEnd::Found) {
        *out << " \"" << std::string_view(outcome.text) << '"';
    }
}

}  // namespace Platform

namespace TestData {

inline Platform::QrSearchOutcome Found(std::string_view text) {
    return {Platform::QrSearchEnd::Found, Platform::SecureString(text)};
}

inline Platform::QrSearchOutcome Ended(Platform::QrSearchEnd end) { return {end, {}}; }

}  // namespace TestData
