/*
 * Loads test vectors from the data folder as lists of whitespace-separated fields per line, and
 * converts hex fields to and from bytes.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reading the vector files of tests/data: one case per line, fields separated by spaces, lines
// starting with '#' and blank lines skipped. Hex fields use "-" for no bytes.
namespace TestData {

inline std::string Path(std::string_view fileName) {
    // TAVROLIN_TEST_DATA_DIR must be defined when the tests are compiled.
    return std::string(TAVROLIN_TEST_DATA_DIR) + "/" + std::string(fileName);
}

inline std::vector<std::vector<std::string>> ReadFields(std::string_view fileName) {
    std::ifstream file(Path(fileName));
    if (!file) {
        throw std::runtime_error("Cannot open test data " + std::string(fileName));
    }
    std::vector<std::vector<std::string>> cases;
    for (std::string line; std::getline(file, line);) {
        // A line of only spaces is not skipped here and yields a case with no fields.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        cases.emplace_back();
        // Extraction splits on any run of whitespace, so repeated spaces make no empty fields.
        for (std::string field; fields >> field;) {
            cases.back().push_back(field);
        }
    }
    return cases;
}

inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
    if (hex == "-") {
        return {};
    }
    if (hex.size() % 2 != 0) {
        throw std::invalid_argument("odd hex length");
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // Each pair is parsed as base 16: "0aff" gives {0x0a, 0xff}.
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

inline std::string ToHex(const std::uint8_t* data, std::size_t size) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        // High nibble first: 0xa5 gives "a5".
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 15];
    }
    return hex;
}

template <typename Bytes>
std::string ToHex(const Bytes& bytes) {
    // Works for any container with data() and size(), such as std::string or a byte vector.
    return ToHex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

inline std::string TextFromHex(std::string_view hex) {
    const std::vector<std::uint8_t> bytes = FromHex(hex);
    // "-" gives an empty string, through FromHex.
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace TestData
