#pragma once

#include <optional>
#include <string>
#include <vector>

// Export texts laid out as the program writes them (CR LF line ends, the word grid six cells a
// row), for tests that need a text with chosen sections.
namespace ExportTextFixture {

inline std::vector<std::string> Repeat(const std::string& word, std::size_t count, const std::string& last) {
    std::vector<std::string> words(count - 1, word);
    words.push_back(last);
    return words;
}

// Valid BIP-39 mnemonics of each standard length.
inline const std::vector<std::string> kValid12 = Repeat("abandon", 12, "about");
inline const std::vector<std::string> kValid18 = Repeat("abandon", 18, "agent");
inline const std::vector<std::string> kValid24 = Repeat("abandon", 24, "art");
inline const std::vector<std::string> kBadChecksum12 = Repeat("abandon", 12, "abandon");

// The word rows: cells of the number right-aligned in two columns, ". ", the word padded to eight
// columns and four spaces; a line end after every sixth cell and after an incomplete last row.
inline std::string WordRows(const std::vector<std::string>& words) {
    std::string rows;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        rows += std::string(number.size() < 2 ? 1 : 0, ' ') + number + ". " + words[i];
        rows += std::string(words[i].size() < 8 ? 8 - words[i].size() : 0, ' ') + "    ";
        if ((i + 1) % 6 == 0) {
            rows += "\r\n";
        }
    }
    if (words.size() % 6 != 0) {
        rows += "\r\n";
    }
    return rows;
}

// The screen rows of a word grid as the import shows it: the file's rows without their trailing
// spaces.
inline std::vector<std::string> GridRows(const std::vector<std::string>& words) {
    std::vector<std::string> rows;
    const std::string text = WordRows(words);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        std::string row = text.substr(at, end - at);
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
        at = end + 2;
    }
    return rows;
}

inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct Export {
    std::string date = "03/14/2024 09:26:53";
    std::string note;
    std::optional<std::vector<std::string>> words;
    std::optional<std::string> passphrase;
    std::optional<std::string> seed;
    std::optional<std::string> rootKey;
};

inline std::string Text(const Export& e) {
    std::string text = "Date: " + e.date + "\r\nNote: " + e.note + "\r\n\r\n";
    if (e.words) {
        text += "Mnemonic Seed\r\n\r\n" + WordRows(*e.words) + "\r\n";
    }
    if (e.passphrase) {
        text += "Passphrase\r\n\r\n" + *e.passphrase + "\r\n\r\n";
    }
    if (e.seed) {
        text += "BIP39 Seed\r\n\r\n" + *e.seed + "\r\n\r\n";
    }
    if (e.rootKey) {
        text += "BIP32 Root Key\r\n\r\n" + *e.rootKey + "\r\n\r\n";
    }
    return text;
}

inline std::string MnemonicExport(const std::vector<std::string>& words) {
    Export e;
    e.words = words;
    return Text(e);
}

// The second and later exports of an appended plaintext file.
inline std::string Appended(const std::string& first, const std::string& later) {
    return first + "\n---- New Export ----\n\r\n" + std::string(94, '=') + "\r\n" + later + "\r\n";
}

}  // namespace ExportTextFixture
