#include "platform/text/unicode.h"

#include <bitset>

#include <utf8proc.h>

namespace Platform {

namespace {

utf8proc_category_t CategoryOf(char32_t c) {
    return c > 0x10FFFF ? UTF8PROC_CATEGORY_CN : utf8proc_category(static_cast<utf8proc_int32_t>(c));
}

// The White_Space property: the separators (Zs, Zl, Zp) plus the controls TAB..CR and NEL.
bool LooksUpWhiteSpace(char32_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) {
        return true;
    }
    const utf8proc_category_t category = CategoryOf(c);
    return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
           category == UTF8PROC_CATEGORY_ZP;
}

}  // namespace

bool IsWhiteSpace(char32_t c) {
    // Trimming a hostile file asks this of a billion characters: the Basic Multilingual Plane,
    // where every white-space character is, is looked up once.
    static const std::bitset<0x10000> kBasicPlane = [] {
        std::bitset<0x10000> table;
        for (char32_t code = 0; code < table.size(); ++code) {
            table[code] = LooksUpWhiteSpace(code);
        }
        return table;
    }();
    return c < kBasicPlane.size() ? kBasicPlane[c] : LooksUpWhiteSpace(c);
}

bool IsLetter(char32_t c) {
    switch (CategoryOf(c)) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
            return true;
        default:
            return false;
    }
}

bool IsShownAsItIs(char32_t c) {
    if (c < 0x7F) {
        return c >= 0x20;  // printable ASCII, which most text is
    }
    // What may be shown is a list: L, M, N, P, S and Zs, which the database numbers from Lu to Zs.
    const utf8proc_category_t category = CategoryOf(c);
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_ZS;
}

bool IsUpperLetter(char32_t c) { return CategoryOf(c) == UTF8PROC_CATEGORY_LU; }

bool IsLowerLetter(char32_t c) { return CategoryOf(c) == UTF8PROC_CATEGORY_LL; }

bool IsDecimalDigit(char32_t c) { return CategoryOf(c) == UTF8PROC_CATEGORY_ND; }

}  // namespace Platform
