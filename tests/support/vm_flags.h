#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace TestSupport {

// Whether the mapping of this process that holds the address has the flag in its VmFlags line of
// smaps ("lo": locked, "dd": left out of core dumps).
inline bool HasVmFlag(const void* data, const std::string& flag) {
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long start = 0;
        unsigned long end = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &start, &end) == 2 && line.find(':') > line.find(' ')) {
            inside = address >= start && address < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return (line + " ").find(" " + flag + " ") != std::string::npos;
        }
    }
    return false;
}

// Locked and left out of dumps; the address sanitizer turns mlock into a no-op, so there only
// the second can be seen.
inline bool IsLockedAndUndumped(const void* data) {
#if defined(__SANITIZE_ADDRESS__)
    return HasVmFlag(data, "dd");
#else
    return HasVmFlag(data, "lo") && HasVmFlag(data, "dd");
#endif
}

}  // namespace TestSupport
