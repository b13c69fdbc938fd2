/*
 * Checks CleanImportPath against a table of typed paths. White space is trimmed from both ends
 * first, and then any run of quote marks at either end is dropped. Quotes and white space inside
 * the path are kept.
 */
#include "exchange/files/import_path.h"

#include <gtest/gtest.h>

namespace {

TEST(CleanImportPath, RemovesOuterWhiteSpaceAndOuterQuotes) {
    struct Case {
        const char* typed;
        const char* cleaned;
    };
    const Case cases[] = {
        {"export.enc", "export.enc"},
        {"  export.enc\t", "export.enc"},
        {"\"/tmp/my export.enc\"", "/tmp/my export.enc"},
        {"   \"/tmp/my export.enc\"  ", "/tmp/my export.enc"},
        {"/tmp/export.enc\"", "/tmp/export.enc"},
        {"\"/tmp/export.enc", "/tmp/export.enc"},
        {"\"\"\"a.enc\"\"", "a.enc"},
        {"\"\"", ""},
        {"\"   \"", "   "},
        {"\" a b \"", " a b "},
        {"a\"b.enc", "a\"b.enc"},
        {"\"a\"b.enc\"", "a\"b.enc"},
        // Quotes are removed only when one stands at an end after the white space is gone.
        {"a \"b\" c", "a \"b\" c"},
        {"\xE2\x80\x83/tmp/x.txt\xC2\xA0", "/tmp/x.txt"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        // The typed text is printed between brackets so that the white space at its ends shows in
        // a failure message.
        EXPECT_EQ(Program::CleanImportPath(c.typed), c.cleaned) << "typed: [" << c.typed << "]";
    }
}

}  // namespace
