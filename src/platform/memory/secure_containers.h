#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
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
// text, the code points made of them and the screen's cells. Their storage is wiped when it is
// released (growth, moves, the end of the owner), and every operation that ends an element's life
// in storage the owner keeps (shrinking, erasing, clearing, assigning anew) wipes the bytes the
// element held. The standard container each is made of is a private base: only the operations
// listed here can be called, so no call can end an element without its wipe.
namespace Platform {

// A string over SecureAllocator. Its characters never live inside the object itself (the
// short-string storage, where no allocator sees them and growth would leave them behind): every
// string takes storage from the allocator when it is made, a moved-from one included, and no
// operation gives it back for the inline buffer. Moves cannot fail, so a moved-from string that
// cannot get storage ends the process, as running out of memory would a moment later.
template <typename Char, typename Arena = LockedPoolArena>
class BasicSecureString : private std::basic_string<Char, std::char_traits<Char>, SecureAllocator<Char, Arena>> {
    using Base = std::basic_string<Char, std::char_traits<Char>, SecureAllocator<Char, Arena>>;

public:
    using View = std::basic_string_view<Char>;
    using typename Base::allocator_type;
    using typename Base::const_iterator;
    using typename Base::const_pointer;
    using typename Base::const_reference;
    using typename Base::const_reverse_iterator;
    using typename Base::difference_type;
    using typename Base::iterator;
    using typename Base::pointer;
    using typename Base::reference;
    using typename Base::reverse_iterator;
    using typename Base::size_type;
    using typename Base::traits_type;
    using typename Base::value_type;
    using Base::npos;

    BasicSecureString() { TakeOutOfLineStorage(); }
    BasicSecureString(const BasicSecureString& other) : BasicSecureString() { Base::append(other.data(), other.size()); }
    BasicSecureString(BasicSecureString&& other) noexcept : BasicSecureString() { Base::swap(other); }
    // Whatever a string can be made of: text, views, a count of one character, iterators.
    template <typename... Args>
        requires(!(sizeof...(Args) == 1 && (std::is_same_v<BasicSecureString, std::remove_cvref_t<Args>> && ...)) &&
                 requires(Base& text, Args&&... args) { text.append(std::forward<Args>(args)...); })
    explicit(!(sizeof...(Args) != 1 || (std::is_convertible_v<Args &&, Base> && ...)))
        BasicSecureString(Args&&... args)
        : BasicSecureString() {
        Base::append(std::forward<Args>(args)...);
    }
    ~BasicSecureString() { WipeStorage(); }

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

    operator View() const noexcept { return View(Base::data(), Base::size()); }

    using Base::at;
    using Base::back;
    using Base::begin;
    using Base::c_str;
    using Base::capacity;
    using Base::cbegin;
    using Base::cend;
    using Base::compare;
    using Base::copy;
    using Base::crbegin;
    using Base::crend;
    using Base::data;
    using Base::empty;
    using Base::end;
    using Base::ends_with;
    using Base::find;
    using Base::find_first_not_of;
    using Base::find_first_of;
    using Base::find_last_not_of;
    using Base::find_last_of;
    using Base::front;
    using Base::get_allocator;
    using Base::length;
    using Base::max_size;
    using Base::push_back;
    using Base::rbegin;
    using Base::rend;
    using Base::rfind;
    using Base::size;
    using Base::starts_with;
    using Base::operator[];

    // What the standard string returns itself from returns this string, never its base.
    template <typename... Args>
    BasicSecureString& append(Args&&... args) {
        Base::append(std::forward<Args>(args)...);
        return *this;
    }
    template <typename T>
    BasicSecureString& operator+=(T&& value) {
        Base::operator+=(std::forward<T>(value));
        return *this;
    }
    BasicSecureString& operator+=(std::initializer_list<Char> values) { return append(values); }
    template <typename... Args>
    decltype(auto) insert(Args&&... args) {
        if constexpr (std::is_same_v<decltype(Base::insert(std::forward<Args>(args)...)), Base&>) {
            Base::insert(std::forward<Args>(args)...);
            return (*this);
        } else {
            return Base::insert(std::forward<Args>(args)...);
        }
    }
    BasicSecureString substr(size_type position = 0, size_type count = npos) const {
        return BasicSecureString(View(*this).substr(position, count));
    }

    // The operations that end characters: what lay past the new end is wiped.
    void clear() noexcept { WipeStorage(); }
    void resize(size_type count) { Shrinking([&] { Base::resize(count); }); }
    void resize(size_type count, Char ch) { Shrinking([&] { Base::resize(count, ch); }); }
    void pop_back() noexcept { Shrinking([&] { Base::pop_back(); }); }
    template <typename... Args>
    decltype(auto) erase(Args&&... args) {
        if constexpr (std::is_same_v<decltype(Base::erase(std::forward<Args>(args)...)), Base&>) {
            Shrinking([&] { Base::erase(std::forward<Args>(args)...); });
            return (*this);
        } else {
            return Shrinking([&] { return Base::erase(std::forward<Args>(args)...); });
        }
    }
    template <typename... Args>
        requires(!(sizeof...(Args) == 1 && (std::is_same_v<BasicSecureString, std::remove_cvref_t<Args>> && ...)))
    BasicSecureString& assign(Args&&... args) {
        Shrinking([&] { Base::assign(std::forward<Args>(args)...); });
        return *this;
    }
    BasicSecureString& assign(const BasicSecureString& other) { return *this = other; }
    BasicSecureString& assign(BasicSecureString&& other) noexcept { return *this = std::move(other); }
    // Replaces the text in the storage the string has when it fits there, wiping only what the
    // old text held past the new one's end; otherwise in new storage, the old one wiped.
    void Overwrite(View text) {
        if (text.size() > Base::capacity() || Base::capacity() <= Base().capacity()) {
            clear();
            TakeOutOfLineStorage();
            Base::append(text);
            return;
        }
        Shrinking([&] { Base::assign(text); });
    }
    // Exchanges the storage, so neither string is wiped, copied or allocated.
    friend void swap(BasicSecureString& a, BasicSecureString& b) noexcept { a.Base::swap(b); }
    void swap(BasicSecureString& other) noexcept { Base::swap(other); }
    // Storage is never given up for the inline buffer: these only grow it.
    void reserve(size_type count) { Base::reserve(std::max(count, Base::capacity())); }
    void shrink_to_fit() noexcept {}

    // Exact matches for every operand a view can be made of, so that the standard string's own
    // operators, which would need the private base, are never the better choice.
    friend bool operator==(const BasicSecureString& a, const BasicSecureString& b) noexcept { return View(a) == View(b); }
    friend auto operator<=>(const BasicSecureString& a, const BasicSecureString& b) noexcept { return View(a) <=> View(b); }
    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, BasicSecureString> && std::is_convertible_v<const T&, View>)
    friend bool operator==(const BasicSecureString& a, const T& b) noexcept {
        return View(a) == View(b);
    }
    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, BasicSecureString> && std::is_convertible_v<const T&, View>)
    friend auto operator<=>(const BasicSecureString& a, const T& b) noexcept {
        return View(a) <=> View(b);
    }
    friend BasicSecureString operator+(const BasicSecureString& a, const BasicSecureString& b) { return Joined(a, b); }
    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, BasicSecureString> && std::is_convertible_v<const T&, View>)
    friend BasicSecureString operator+(const BasicSecureString& a, const T& b) {
        return Joined(a, b);
    }
    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, BasicSecureString> && std::is_convertible_v<const T&, View>)
    friend BasicSecureString operator+(const T& a, const BasicSecureString& b) {
        return Joined(a, b);
    }
    friend BasicSecureString operator+(const BasicSecureString& a, Char b) { return Joined(a, View(&b, 1)); }

private:
    static BasicSecureString Joined(View a, View b) {
        BasicSecureString joined;
        joined.reserve(a.size() + b.size());
        joined.Base::append(a);
        joined.Base::append(b);
        return joined;
    }
    void TakeOutOfLineStorage() { Base::reserve(Base().capacity() + 1); }
    void WipeStorage() noexcept {
        SecureWipe(Base::data(), Base::capacity() * sizeof(Char));
        Base::clear();
    }
    // Runs an operation that may shorten the text in the storage it keeps, then wipes what the
    // old text held past the new end (the new end itself holds the terminating zero).
    template <typename Operation>
    decltype(auto) Shrinking(Operation operation) {
        struct WipeTail {
            BasicSecureString& text;
            size_type before;
            ~WipeTail() {
                if (text.size() + 1 < before) {
                    SecureWipe(text.Base::data() + text.size() + 1, (before - text.size() - 1) * sizeof(Char));
                }
            }
        } wipe{*this, Base::size()};
        return operation();
    }
};

// A vector over SecureAllocator.
template <typename T, typename Arena = LockedPoolArena>
class SecureVector : private std::vector<T, SecureAllocator<T, Arena>> {
    using Base = std::vector<T, SecureAllocator<T, Arena>>;

public:
    using typename Base::allocator_type;
    using typename Base::const_iterator;
    using typename Base::const_pointer;
    using typename Base::const_reference;
    using typename Base::const_reverse_iterator;
    using typename Base::difference_type;
    using typename Base::iterator;
    using typename Base::pointer;
    using typename Base::reference;
    using typename Base::reverse_iterator;
    using typename Base::size_type;
    using typename Base::value_type;

    using Base::Base;
    SecureVector() noexcept = default;
    SecureVector(const SecureVector&) = default;
    // The storage moves over whole; the moved-from vector is left without any.
    SecureVector(SecureVector&&) noexcept = default;
    // The elements end (secure strings wipe themselves), then the storage is released, wiped.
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

    using Base::at;
    using Base::back;
    using Base::begin;
    using Base::capacity;
    using Base::cbegin;
    using Base::cend;
    using Base::crbegin;
    using Base::crend;
    using Base::data;
    using Base::emplace;
    using Base::emplace_back;
    using Base::empty;
    using Base::end;
    using Base::front;
    using Base::get_allocator;
    using Base::insert;
    using Base::max_size;
    using Base::push_back;
    using Base::rbegin;
    using Base::rend;
    using Base::reserve;
    using Base::size;
    using Base::operator[];

    // The operations that end elements: the bytes they held in the storage kept are wiped.
    void clear() noexcept {
        Base::clear();
        SecureWipe(Base::data(), Base::capacity() * sizeof(T));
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
    void resize(size_type count) { Shrinking([&] { Base::resize(count); }); }
    void resize(size_type count, const T& value) { Shrinking([&] { Base::resize(count, value); }); }
    void pop_back() noexcept { Shrinking([&] { Base::pop_back(); }); }
    iterator erase(const_iterator at) { return Shrinking([&] { return Base::erase(at); }); }
    iterator erase(const_iterator first, const_iterator last) { return Shrinking([&] { return Base::erase(first, last); }); }
    // Moves the elements to storage of their size; the old storage is released, wiped.
    void shrink_to_fit() { Base::shrink_to_fit(); }
    // Exchanges the storage, so neither vector is wiped, copied or allocated.
    friend void swap(SecureVector& a, SecureVector& b) noexcept { a.Base::swap(b); }
    void swap(SecureVector& other) noexcept { Base::swap(other); }

    friend bool operator==(const SecureVector& a, const SecureVector& b) { return std::ranges::equal(a, b); }

private:
    template <typename Operation>
    decltype(auto) Shrinking(Operation operation) {
        struct WipeTail {
            SecureVector& vector;
            size_type before;
            ~WipeTail() {
                if (vector.size() < before) {
                    SecureWipe(vector.Base::data() + vector.size(), (before - vector.size()) * sizeof(T));
                }
            }
        } wipe{*this, Base::size()};
        return operation();
    }
};

// A queue over SecureAllocator: an element taken from either end is wiped where it lay, before
// its storage goes back to the free cells of the deque's blocks.
template <typename T, typename Arena = LockedPoolArena>
class SecureDeque : private std::deque<T, SecureAllocator<T, Arena>> {
    using Base = std::deque<T, SecureAllocator<T, Arena>>;
    // Wiping an element in place ends it: nothing may need to run after.
    static_assert(std::is_trivially_destructible_v<T>);

public:
    using typename Base::size_type;
    using typename Base::value_type;

    SecureDeque() = default;
    SecureDeque(const SecureDeque&) = delete;
    SecureDeque& operator=(const SecureDeque&) = delete;
    // The blocks move over whole.
    SecureDeque(SecureDeque&&) = default;
    SecureDeque& operator=(SecureDeque&& other) noexcept {
        if (this != &other) {
            clear();
            Base::operator=(std::move(other));
        }
        return *this;
    }
    // The blocks are released, wiped.
    ~SecureDeque() = default;

    using Base::back;
    using Base::begin;
    using Base::emplace_back;
    using Base::empty;
    using Base::end;
    using Base::front;
    using Base::push_back;
    using Base::size;

    void pop_front() noexcept {
        SecureWipe(&Base::front(), sizeof(T));
        Base::pop_front();
    }
    void pop_back() noexcept {
        SecureWipe(&Base::back(), sizeof(T));
        Base::pop_back();
    }
    void clear() noexcept {
        while (!empty()) {
            pop_back();
        }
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
