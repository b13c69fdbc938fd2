/*
 * Checks QR decoding from image files. Fixtures from an independent encoder must decode to the
 * payloads listed for them, and a code-free image must end the search with nothing found. An
 * oversized, missing or truncated file must raise its own error type.
 */
#include "exchange/qr/qr_image_decoding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "support/scratch_folder.h"
#include "support/test_data.h"
#include "support/secure_values.h"
#include "support/qr_search_outcomes.h"

namespace {

// Images made by another encoder (tests/support/make_qr_fixtures.py) in every supported format,
// including a transparent PNG and a photograph-like JPEG.
TEST(DecodeQrImage, ReadsImagesOfAnIndependentEncoderInEveryFormat) {
    const auto fixtures = TestData::ReadFields("qr/fixtures.txt");
    // Requiring at least seven rows means a cut-short listing fails instead of quietly testing
    // less.
    ASSERT_GE(fixtures.size(), 7u);
    for (const std::vector<std::string>& fields : fixtures) {
        SCOPED_TRACE(fields[0]);
        // Each row gives a file name and the expected payload in hex, so payloads with any bytes
        // can be listed.
        EXPECT_EQ(Program::DecodeQrImage(TestData::Path("qr/" + fields[0])), TestData::Found(TestData::TextFromHex(fields[1])));
    }
}

TEST(DecodeQrImage, AWholeImageWithoutACodeIsSearchedInVain) {
    ScratchFolder folder;
    // A 1 x 1 white PNG.
    WriteFileBytes(folder / "white.png",
                   TestData::TextFromHex("89504e470d0a1a0a0000000d49484452000000010000000108000000003a7e9b55"
                                         "0000000a49444154789c63f80f00010101006e2e0f2c0000000049454e44ae426082"));
    EXPECT_EQ(Program::DecodeQrImage(folder / "white.png"), TestData::Ended(Platform::QrSearchEnd::NothingFound));
}

TEST(DecodeQrImage, RefusesOversizedImagesAndUnreadableFiles) {
    ScratchFolder folder;
    // A GIF header declaring 20000 x 20000 pixels and nothing else.
    WriteFileBytes(folder / "huge.gif", TestData::TextFromHex("474946383961204e204e0000003b"));
    try {
        Program::DecodeQrImage(folder / "huge.gif");
        ADD_FAILURE() << "no error";
    } catch (const Program::FormatError& error) {
        // The message must quote the declared dimensions.
        EXPECT_NE(std::string(error.what()).find("20000 x 20000"), std::string::npos) << error.what();
    }
    EXPECT_THROW(Program::DecodeQrImage(folder / "missing.png"), Program::IoError);
    // A BMP signature followed by two bytes, too short to hold a header.
    WriteFileBytes(folder / "short.bmp", "BM\x01\x02");
    EXPECT_THROW(Program::DecodeQrImage(folder / "short.bmp"), Program::FormatError);
}

}  // namespace
