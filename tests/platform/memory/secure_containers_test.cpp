#include "platform/memory/secure_containers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Storage that the test owns and never hands out twice, so that whatever a container leaves
// behind in released blocks stays there to be looked at.
struct RecordingArena {
    static inline std::array<std::byte, 1 << 20> storage{};
    static inline std::size_t used = 0;
    static inline std::map<const void*, std::size_t> live;

    static void Reset() {
        storage.fill(std::byte{0});
        used = 0;
        live.clear();
    }
    static void* Allocate(std::size_t bytes) {
        const std::size_t size = (bytes + 15) / 16 * 16;
        if (used + size > storage.size()) {
            throw std::bad_alloc();
        }
        void* block = storage.data() + used;
        used += size;
        live.emplace(block, bytes);
        return block;
    }
    // Wipes what it takes back, as the locked pool does.
    static void Release(void* block) noexcept {
        const auto found = live.find(block);
        std::memset(block, 0, found->second);
        live.erase(found);
    }

    static std::string_view Used() { return {reinterpret_cast<const char*>(storage.data()), used}; }
    static bool Holds(std::string_view text) { return Used().find(text) != std::string_view::npos; }
    // Every byte outside the blocks still in use is zero.
    static bool ReleasedStorageIsZero() {
        std::vector<bool> inUse(used);
        for (const auto& [block, size] : live) {
            const auto start = static_cast<std::size_t>(static_cast<const std::byte*>(block) - storage.data());
            std::fill_n(inUse.begin() + static_cast<std::ptrdiff_t>(start), size, true);
        }
        for (std::size_t i = 0; i < used; ++i) {
            if (!inUse[i] && storage[i] != std::byte{0}) {
                return false;
            }
        }
        return true;
    }
    static bool HoldsOnlyZeros() {
        return std::all_of(storage.begin(), storage.begin() + static_cast<std::ptrdiff_t>(used),
                           [](std::byte b) { return b == std::byte{0}; });
    }
};

using Bytes = Platform::SecureVector<std::uint8_t, RecordingArena>;
using Text = Platform::BasicSecureString<char, RecordingArena>;
using CodePoints = Platform::BasicSecureString<char32_t, RecordingArena>;
using Words = Platform::SecureVector<Text, RecordingArena>;

template <typename Char>
bool StorageIsZero(const Char* data, std::size_t count) {
    return std::all_of(data, data + count, [](Char c) { return c == Char{}; });
}

constexpr std::string_view kSecret = "correct horse battery staple";

class SecureContainers : public testing::Test {
protected:
    void SetUp() override { RecordingArena::Reset(); }
};

TEST_F(SecureContainers, GrowthAndReleaseLeaveOnlyZeros) {
    {
        Bytes bytes;
        Text text;
        CodePoints codePoints;
        for (int i = 0; i < 40; ++i) {
            // Each append may move the contents to a larger block and release the old one.
            bytes.push_back(0xa5);
            text += kSecret;
            codePoints += U"zoo";
        }
        ASSERT_TRUE(RecordingArena::Holds(kSecret));
        ASSERT_GT(RecordingArena::used, 2 * (bytes.capacity() + text.capacity())) << "the containers grew";
        EXPECT_TRUE(RecordingArena::ReleasedStorageIsZero());
    }
    EXPECT_TRUE(RecordingArena::HoldsOnlyZeros());
}

TEST_F(SecureContainers, ClearWipesTheStorageItKeeps) {
    Bytes bytes(100, 0xa5);
    bytes.clear();
    EXPECT_TRUE(StorageIsZero(bytes.data(), bytes.capacity()));

    // A long text lives in a block of the arena; a short one inside the object itself.
    for (const std::string_view value : {kSecret, std::string_view("zoo")}) {
        Text text(value);
        text.clear();
        EXPECT_TRUE(text.empty());
        EXPECT_TRUE(StorageIsZero(text.data(), text.capacity())) << value;
    }
    CodePoints codePoints(U"abandon ability able");
    codePoints.clear();
    EXPECT_TRUE(StorageIsZero(codePoints.data(), codePoints.capacity()));
    EXPECT_TRUE(RecordingArena::HoldsOnlyZeros());
}

TEST_F(SecureContainers, AssignmentAndMovesLeaveNoCopyBehind) {
    Text text(kSecret);
    text = "zoo";
    EXPECT_EQ(text, "zoo");
    EXPECT_FALSE(RecordingArena::Holds("horse")) << "the old value stays in the block that was kept";

    Text longer(kSecret);
    Text taken(std::move(longer));
    Text shortWord("ability");
    Text takenShort(std::move(shortWord));
    EXPECT_TRUE(StorageIsZero(shortWord.data(), shortWord.capacity())) << "a moved-from short text";
    taken = std::move(takenShort);
    EXPECT_EQ(taken, "ability");
    EXPECT_FALSE(RecordingArena::Holds("horse"));

    Bytes bytes(64, 0xa5);
    Bytes other(8, 0x11);
    other = bytes;
    bytes.assign(4, 0x22);
    EXPECT_EQ(std::count(bytes.data(), bytes.data() + bytes.capacity(), 0xa5), 0);
    EXPECT_TRUE(RecordingArena::ReleasedStorageIsZero());
}

// Overwrite keeps a text's storage when the new one fits, and leaves nothing of the old one in it;
// a moved-from text, whose characters would go inside the object, gets storage first; a longer
// one moves to a new block and the old block is wiped.
TEST_F(SecureContainers, OverwriteLeavesNothingOfTheOldTextAndNothingInsideTheObject) {
    Text text(kSecret);
    const char* const storage = text.data();
    text.Overwrite("zoo zoo");
    EXPECT_EQ(text, "zoo zoo");
    EXPECT_EQ(text.data(), storage) << "a text that fits is written in place";
    EXPECT_FALSE(RecordingArena::Holds("horse"));

    Text emptied(std::move(text));
    text.Overwrite("staple");
    EXPECT_EQ(text, "staple");
    const auto object = reinterpret_cast<const char*>(&text);
    EXPECT_FALSE(std::string_view(object, sizeof(text)).find("staple") != std::string_view::npos)
        << "a moved-from text took the characters inside itself";

    emptied.Overwrite(std::string(100, 'x') + "battery");
    EXPECT_EQ(emptied.size(), 107u);
    EXPECT_FALSE(RecordingArena::Holds("zoo zoo"));
    EXPECT_TRUE(RecordingArena::ReleasedStorageIsZero());
}

TEST_F(SecureContainers, WordListsWipeTheWordsInsideTheirStorage) {
    {
        Words words;
        for (int i = 0; i < 24; ++i) {
            // Short words live inside the vector's own storage, which growth moves and releases.
            words.emplace_back("abandon");
        }
        words.emplace_back(kSecret);
        ASSERT_TRUE(RecordingArena::Holds("abandon"));
        words.clear();
        EXPECT_TRUE(RecordingArena::HoldsOnlyZeros());
        words.assign(12, Text("zoo"));
    }
    EXPECT_TRUE(RecordingArena::HoldsOnlyZeros());
}

// Every 8-byte word of the object's own storage, once the string is long, is its pointer, its
// size, its capacity or untouched (zero): no character is left in the short-string buffer.
template <typename String>
void ExpectNoCharacterInsideTheObject(const String& text, const std::byte* storage) {
    const std::set<std::uint64_t> allowed{0, reinterpret_cast<std::uint64_t>(text.data()), text.size(), text.capacity()};
    for (std::size_t offset = 0; offset + 8 <= sizeof(String); offset += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, storage + offset, 8);
        EXPECT_TRUE(allowed.contains(word)) << "bytes " << offset << "-" << offset + 7 << " hold " << std::hex << word;
    }
}

// Zeros the storage an object is placed into. The stores are volatile: the compiler takes a
// constructor to make every earlier store into its object's storage dead, and would drop them.
template <std::size_t Size>
std::byte* Zeroed(std::byte (&storage)[Size]) {
    for (std::byte& b : storage) {
        *static_cast<volatile std::byte*>(&b) = std::byte{0};
    }
    return storage;
}

TEST_F(SecureContainers, TextGrownFromShortToLongLeavesNothingInsideTheObject) {
    // Typed one character at a time, as a password is: short first, then past any inline buffer.
    alignas(Text) std::byte textStorage[sizeof(Text)];
    Text* typed = new (Zeroed(textStorage)) Text();
    for (char c : kSecret) {
        typed->push_back(c);
    }
    ExpectNoCharacterInsideTheObject(*typed, textStorage);
    typed->~Text();

    // Made from a short value, then appended to; and a short copy.
    alignas(Text) std::byte copyStorage[sizeof(Text)];
    const Text shortWord("zoo");
    Text* copied = new (Zeroed(copyStorage)) Text(shortWord);
    *copied += kSecret;
    ExpectNoCharacterInsideTheObject(*copied, copyStorage);
    copied->~Text();

    // Code points of a line read one at a time.
    alignas(CodePoints) std::byte lineStorage[sizeof(CodePoints)];
    CodePoints* line = new (Zeroed(lineStorage)) CodePoints(U"ab");
    for (char c : kSecret) {
        line->push_back(static_cast<char32_t>(c));
    }
    ExpectNoCharacterInsideTheObject(*line, lineStorage);
    line->~CodePoints();
}

// Whatever operation last touched a text, the characters it takes next go to the arena's storage,
// never into the object: each operation is applied to a text placed in zeroed storage, then a
// short secret is appended and the object's own bytes are looked at.
TEST_F(SecureContainers, NoOperationLeavesATextHoldingCharactersInsideItself) {
    using Operation = void (*)(Text&);
    const std::pair<const char*, Operation> operations[] = {
        {"moved from", [](Text& text) { Text taken(std::move(text)); }},
        {"move-assigned from", [](Text& text) {
             Text other("x");
             other = std::move(text);
         }},
        {"move-assigned to", [](Text& text) { text = Text("zoo"); }},
        {"cleared", [](Text& text) { text.clear(); }},
        {"appended to", [](Text& text) { text += "ab"; }},
        {"assigned", [](Text& text) { text = "ab"; }},
        {"swapped", [](Text& text) {
             Text other("q");
             swap(text, other);
             text.swap(other);
         }},
        {"reserved", [](Text& text) {
             text.reserve(0);
             text.reserve(100);
         }},
        {"shrunk to fit", [](Text& text) {
             text.reserve(200);
             text = "ab";
             text.shrink_to_fit();
         }},
    };
    for (const auto& [name, operation] : operations) {
        alignas(Text) std::byte storage[sizeof(Text)];
        Text* text = new (Zeroed(storage)) Text("abandon");
        operation(*text);
        *text += "zoo";
        ExpectNoCharacterInsideTheObject(*text, storage);
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(storage), sizeof(Text)).find("zoo"), std::string_view::npos)
            << name;
        text->~Text();
    }
}

}  // namespace
