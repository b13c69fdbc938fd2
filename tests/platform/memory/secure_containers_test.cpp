#include "platform/memory/secure_containers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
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
    // The offset of the first byte outside the given ranges that is not zero, or that starts the
    // pattern when one is given, if there is one.
    static std::optional<std::size_t> StrayByte(const std::vector<std::pair<const void*, std::size_t>>& live,
                                                std::string_view pattern = {}) {
        std::vector<bool> inUse(used);
        for (const auto& [start, size] : live) {
            const auto offset = static_cast<std::size_t>(static_cast<const std::byte*>(start) - storage.data());
            if (size != 0 && offset < used) {
                std::fill_n(inUse.begin() + static_cast<std::ptrdiff_t>(offset), size, true);
            }
        }
        for (std::size_t i = 0; i < used; ++i) {
            const bool stray = pattern.empty() ? storage[i] != std::byte{0} : Used().substr(i).starts_with(pattern);
            if (!inUse[i] && stray) {
                return i;
            }
        }
        return std::nullopt;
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

// The standard containers the secure ones are made of cannot be reached: no call can end an
// element without the wipe.
static_assert(!std::is_convertible_v<Text*, std::basic_string<char, std::char_traits<char>, Platform::SecureAllocator<char, RecordingArena>>*>);
static_assert(!std::is_convertible_v<Bytes*, std::vector<std::uint8_t, Platform::SecureAllocator<std::uint8_t, RecordingArena>>*>);

// A cell of a screen: a character and its colours. The colours of a secret one are a pattern
// that the deque's own bookkeeping in the arena (its map of blocks) does not hold.
constexpr std::int32_t kSecretColours = 0x5a5a5a5a;
struct Glyph {
    char32_t ch;
    std::int32_t colours;
};
using Glyphs = Platform::SecureVector<Glyph, RecordingArena>;
using Units = Platform::BasicSecureString<char16_t, RecordingArena>;
using Keys = Platform::SecureDeque<Glyph, RecordingArena>;

using Ranges = std::vector<std::pair<const void*, std::size_t>>;

// The bytes of live elements, which alone may be other than zero in the arena.
template <typename Char>
void AddLive(Ranges& live, const Platform::BasicSecureString<Char, RecordingArena>& text) {
    live.emplace_back(text.data(), text.size() * sizeof(Char));
}
template <typename T>
void AddLive(Ranges& live, const Platform::SecureVector<T, RecordingArena>& vector) {
    live.emplace_back(vector.data(), vector.size() * sizeof(T));
    if constexpr (std::is_same_v<T, Text>) {
        for (const Text& word : vector) {
            AddLive(live, word);
        }
    }
}
void AddLive(Ranges& live, const Keys& keys) {
    for (const Glyph& key : keys) {
        live.emplace_back(&key, sizeof(key));
    }
}

// A container full of secret elements, no byte of which is zero.
template <typename Container>
Container Secret(std::size_t count) {
    Container made;
    for (std::size_t i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<Container, Words>) {
            made.emplace_back(std::string(40, static_cast<char>('a' + i % 26)));
        } else if constexpr (std::is_same_v<Container, Glyphs> || std::is_same_v<Container, Keys>) {
            made.push_back(Glyph{static_cast<char32_t>(0x01010141 + i), kSecretColours});
        } else if constexpr (std::is_same_v<Container, Bytes>) {
            made.push_back(static_cast<std::uint8_t>(0xa0 + i % 16));
        } else {
            made.push_back(static_cast<typename Container::value_type>(0x4141 + i % 26));
        }
    }
    return made;
}

// An operation on the subject; `other` holds a second container it may leave behind.
template <typename Container>
using Operation = void (*)(std::optional<Container>& subject, std::optional<Container>& other);

template <typename Container>
struct Case {
    const char* name;
    Operation<Container> operation;
};

// Every operation a vector or string has that ends elements, and those that hand its storage on.
template <typename Container>
std::vector<Case<Container>> SequenceCases() {
    using C = std::optional<Container>;
    std::vector<Case<Container>> cases = {
        {"resize down", [](C& subject, C&) { subject->resize(subject->size() / 2); }},
        {"pop_back", [](C& subject, C&) { subject->pop_back(); }},
        {"erase one", [](C& subject, C&) { subject->erase(subject->begin() + 2); }},
        {"erase a range", [](C& subject, C&) { subject->erase(subject->begin() + 1, subject->begin() + 9); }},
        {"clear", [](C& subject, C&) { subject->clear(); }},
        {"assign fewer", [](C& subject, C&) {
             const Container few = Secret<Container>(2);
             subject->assign(few.begin(), few.end());
         }},
        {"copy-assign a shorter one", [](C& subject, C& other) {
             other.emplace(Secret<Container>(2));
             *subject = *other;
         }},
        {"move-assign a shorter one", [](C& subject, C&) { *subject = Secret<Container>(2); }},
        {"shrink_to_fit", [](C& subject, C&) {
             subject->resize(3);
             subject->shrink_to_fit();
         }},
        {"moved from", [](C& subject, C& other) { other.emplace(std::move(*subject)); }},
        {"swap with a shorter one", [](C& subject, C& other) {
             other.emplace(Secret<Container>(2));
             swap(*subject, *other);
         }},
        {"member swap with a shorter one", [](C& subject, C& other) {
             other.emplace(Secret<Container>(2));
             subject->swap(*other);
         }},
        {"destroyed", [](C& subject, C&) { subject.reset(); }},
    };
    if constexpr (!std::is_same_v<Container, Words> && !std::is_same_v<Container, Glyphs> &&
                  !std::is_same_v<Container, Bytes>) {
        cases.push_back({"resize down with a character", [](C& subject, C&) { subject->resize(5, subject->front()); }});
        cases.push_back({"erase by position and count", [](C& subject, C&) { subject->erase(3, 20); }});
        cases.push_back({"assign a shorter text", [](C& subject, C&) {
                             const Container few = Secret<Container>(4);
                             subject->assign(few.data(), few.size());
                         }});
        cases.push_back({"overwrite with a shorter text", [](C& subject, C&) {
                             const Container few = Secret<Container>(4);
                             subject->Overwrite(few);
                         }});
    }
    return cases;
}

template <typename Container>
std::vector<Case<Container>> QueueCases() {
    using C = std::optional<Container>;
    return {
        {"pop_front", [](C& subject, C&) { subject->pop_front(); }},
        {"pop_back", [](C& subject, C&) { subject->pop_back(); }},
        {"pop_front past a block", [](C& subject, C&) {
             for (int i = 0; i < 30; ++i) subject->pop_front();
         }},
        {"clear", [](C& subject, C&) { subject->clear(); }},
        {"move-assigned a shorter one", [](C& subject, C&) { *subject = Secret<Container>(2); }},
        {"moved from", [](C& subject, C& other) { other.emplace(std::move(*subject)); }},
        {"destroyed", [](C& subject, C&) { subject.reset(); }},
    };
}

// After each operation every byte of the arena that no live element holds is zero, and once
// both containers end, every byte is.
template <typename Container>
void ExpectEveryOperationWipes(const char* type, std::size_t count, const std::vector<Case<Container>>& cases) {
    for (const auto& [name, operation] : cases) {
        RecordingArena::Reset();
        {
            std::optional<Container> subject(Secret<Container>(count));
            std::optional<Container> other;
            ASSERT_FALSE(RecordingArena::HoldsOnlyZeros());
            operation(subject, other);
            Ranges live;
            for (const std::optional<Container>* held : {&subject, &other}) {
                if (held->has_value()) {
                    AddLive(live, **held);
                }
            }
            // A deque keeps the map of its blocks in the arena too: only the elements' pattern
            // is looked for there; elsewhere every byte outside the live elements.
            const std::string_view pattern = std::is_same_v<Container, Keys> ? std::string_view("ZZZZ") : std::string_view();
            const std::optional<std::size_t> stray = RecordingArena::StrayByte(live, pattern);
            EXPECT_FALSE(stray.has_value()) << type << ", " << name << ": byte " << stray.value_or(0)
                                            << " of the arena outlived its element";
        }
        EXPECT_TRUE(RecordingArena::HoldsOnlyZeros()) << type << ", " << name << ", then destroyed";
    }
}

TEST_F(SecureContainers, EveryOperationThatEndsElementsWipesThem) {
    ExpectEveryOperationWipes<Bytes>("bytes", 100, SequenceCases<Bytes>());
    ExpectEveryOperationWipes<Glyphs>("cells", 100, SequenceCases<Glyphs>());
    ExpectEveryOperationWipes<Words>("words", 24, SequenceCases<Words>());
    ExpectEveryOperationWipes<Text>("text", 100, SequenceCases<Text>());
    ExpectEveryOperationWipes<Units>("UTF-16 text", 100, SequenceCases<Units>());
    ExpectEveryOperationWipes<CodePoints>("code points", 100, SequenceCases<CodePoints>());
    ExpectEveryOperationWipes<Keys>("keys", 100, QueueCases<Keys>());
}

}  // namespace
