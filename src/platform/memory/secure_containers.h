#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/memory/secure_allocator.h"
#include "platform/memory/secure_wipe.h"

// The types that hold secrets: words, sentences, passphrases, passwords, seeds, keys, decrypted
// text and the code points made of them. Their storage is wiped when it is released (growth,
// moves, the end of the owner) and also when the owner is cleared or assigned anew, so the
// secret is gone on every path without a wipe at each call site.
namespace Platform {

// A string over SecureAllocator. Its characters never live inside the object itself (the
// short-string storage, where no allocator sees them and growth would leave them behind): every
// string takes storage from the allocator when it is made, a moved-from one included, and no
// operation gives it back for the inline buffer. Moves cannot fail, so a moved-from string that
// cannot get storage ends the process, as running out of memory would a moment later.
template <typename Char, typename Arena = LockedPoolArena>
class BasicSecureString : public std::basic_string<Char, std::char_traits<Char>, SecureAllocator<Char, Arena>> {
public:
    using Base = std::basic_string<Char, std::char_traits<Char>, SecureAllocator<Char, Arena>>;

    BasicSecureString() { TakeOutOfLineStorage(); }
    BasicSecureString(const BasicSecureString& other) : BasicSecureString() { Base::append(other); }
    BasicSecureString(BasicSecureString&& other) noexcept : BasicSecureString() { Base::swap(other); }
    // Whatever a string can be made of: text, views, a count of one character, iterators.
    template <typename... Args>
        requires(!(sizeof...(Args) == 1 && (std::is_base_of_v<Base, std::remove_cvref_t<Args>> && ...)) &&
                 requires(Base& text, Args&&... args) { text.append(std::forward<Args>(args)...); })
    explicit(!(sizeof...(Args) != 1 || (std::is_convertible_v<Args &&, Base> && ...)))
        BasicSecureString(Args&&... args)
        : BasicSecureString() {
        Base::append(std::forward<Args>(args)...);
    }
    // What the string operations return (substr, operator+) becomes a secure string again.
    BasicSecureString(const Base& other) : BasicSecureString() { Base::append(other); }
    BasicSecureString(Base&& other) : BasicSecureString() {
        if (other.capacity() > Base().capacity()) {
            Base::swap(other);
        } else {
            Base::append(other);
        }
        WipeStorage(other);
    }
    ~BasicSecureString() { WipeStorage(*this); }

    BasicSecureString& operator=(const BasicSecureString& other) {
        if (this != &other) {
            clear();
            TakeOutOfLineStorage();
            Base::operator=(other);
        }
        return *this;
    }
    BasicSecureString& operator=(BasicSecureString&& other) noexcept {
        if (this != &other) {
            clear();
            Base::operator=(std::move(other));
            other.clear();
        }
        return *this;
    }
    // Any other value is made a string first, so it may be a view into this one.
    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, BasicSecureString> &&
                 std::is_constructible_v<BasicSecureString, T &&>)
    BasicSecureString& operator=(T&& value) {
        return *this = BasicSecureString(std::forward<T>(value));
    }

    void clear() noexcept { WipeStorage(*this); }
    // Replaces the text in the storage the string has when it fits there, wiping only what the
    // old text held past the new one's end; otherwise in new storage, the old one wiped.
    void Overwrite(std::basic_string_view<Char> text) {
        const std::size_t oldSize = Base::size();
        if (text.size() > Base::capacity() || Base::capacity() <= Base().capacity()) {
            clear();
            TakeOutOfLineStorage();
            Base::append(text);
            return;
        }
        if (oldSize > text.size()) {
            SecureWipe(Base::data() + text.size(), (oldSize - text.size()) * sizeof(Char));
        }
        Base::assign(text);
    }
    // Exchanges the storage, so neither string is wiped, copied or allocated.
    friend void swap(BasicSecureString& a, BasicSecureString& b) noexcept { a.Base::swap(b); }
    void swap(BasicSecureString& other) noexcept { Base::swap(other); }
    // Storage is never given up for the inline buffer: these only grow it.
    void reserve(std::size_t count) { Base::reserve(std::max(count, Base::capacity())); }
    void shrink_to_fit() noexcept {}

private:
    void TakeOutOfLineStorage() { Base::reserve(Base().capacity() + 1); }
    static void WipeStorage(Base& text) noexcept {
        SecureWipe(text.data(), text.capacity() * sizeof(Char));
        text.Base::clear();
    }
};

// A vector over SecureAllocator; clear() and assignment wipe the storage they keep.
template <typename T, typename Arena = LockedPoolArena>
class SecureVector : public std::vector<T, SecureAllocator<T, Arena>> {
public:
    using Base = std::vector<T, SecureAllocator<T, Arena>>;
    using Base::Base;

    SecureVector() noexcept = default;
    SecureVector(const SecureVector&) = default;
    SecureVector(SecureVector&&) noexcept = default;
    ~SecureVector() = default;

    SecureVector& operator=(const SecureVector& other) {
        if (this != &other) {
            clear();
            Base::operator=(other);
        }
        return *this;
    }
    SecureVector& operator=(SecureVector&& other) noexcept {
        if (this != &other) {
            clear();
            Base::operator=(std::move(other));
        }
        return *this;
    }

    template <typename... Args>
    void assign(Args&&... args) {
        clear();
        Base::assign(std::forward<Args>(args)...);
    }
    void assign(std::initializer_list<T> values) {
        clear();
        Base::assign(values);
    }

    // Exchanges the storage, so neither vector is wiped, copied or allocated.
    friend void swap(SecureVector& a, SecureVector& b) noexcept { a.Base::swap(b); }
    // The elements end first (secure strings wipe themselves), then the whole storage is wiped.
    void clear() noexcept {
        Base::clear();
        SecureWipe(this->data(), this->capacity() * sizeof(T));
    }
};

using SecureBytes = SecureVector<std::uint8_t>;
using SecureString = BasicSecureString<char>;
using SecureU32String = BasicSecureString<char32_t>;
// The words of a mnemonic, typed or generated.
using SecureWords = SecureVector<SecureString>;
// The numbers behind a mnemonic: its word numbers, or its bits one a number.
using SecureNumbers = SecureVector<std::int32_t>;

// The bytes of a text and the text of bytes, both without a copy.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A copy of the bytes, or of the bytes of a text, in secure storage.
inline SecureBytes BytesOf(std::span<const std::uint8_t> bytes) { return SecureBytes(bytes.begin(), bytes.end()); }
inline SecureBytes BytesOf(std::string_view text) { return BytesOf(AsBytes(text)); }

// Appends bytes or the bytes of a text; growth wipes the old storage.
inline void Append(SecureBytes& out, std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
inline void Append(SecureBytes& out, std::string_view text) { Append(out, AsBytes(text)); }

}  // namespace Platform
