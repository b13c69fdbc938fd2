/*
 * Tests KeyDecoder, which turns terminal input bytes into KeyInfo values. Feed adds the bytes of
 * one read, Next yields each whole key ready until none is, and Flush tells the decoder the input
 * went quiet, so a held Escape, a cut-short character, sequence or string is settled into keys.
 * Table cases run through Decode twice, as read and one byte per read, so every split point must
 * give the same keys. Input the decoder does not map becomes a key of code 0 with no character,
 * and mouse reports carry a report kind instead of a key.
 */
#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Platform::KeyDecoder;
using Platform::KeyInfo;
namespace Key = Platform::Key;

// What the decoder gives for a stray byte, an unmapped sequence or any terminal string: code 0
// with no character.
constexpr KeyInfo kUnknown{0, 0};
// The Escape key carries the ESC byte as its character. The tables get it only when an ESC can
// start nothing longer: before another ESC that begins a key, or at a quiet end.
constexpr KeyInfo kEscape{Key::Escape, U'\x1b'};

// The name becomes part of the test's name, so it must hold only letters, digits or underscores,
// and be unique within its table.
struct DecodeCase {
    const char* name;
    std::vector<std::string> reads;  // bytes as they arrive, read by read
    bool quietAtEnd;                 // the input went quiet after the last read
    std::vector<KeyInfo> expected;
};

// The chars are read as std::uint8_t, so bytes from 0x80 upwards reach the decoder as their
// unsigned values.
void Feed(KeyDecoder& decoder, const std::string& bytes) {
    decoder.Feed({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

// Next returns an empty optional once no whole key is ready, which ends the loop, so the keys are
// drained after each read.
void TakeKeys(KeyDecoder& decoder, std::vector<KeyInfo>& keys) {
    while (auto key = decoder.Next()) keys.push_back(*key);
}

// Keys are taken after every read, before the next arrives, as a console reads them. With
// quietAtEnd, Flush settles whatever is held, and afterwards no bytes may be pending and no string
// may still be passed over.
std::vector<KeyInfo> Decode(const std::vector<std::string>& reads, bool quietAtEnd) {
    KeyDecoder decoder;
    std::vector<KeyInfo> keys;
    for (const std::string& read : reads) {
        Feed(decoder, read);
        TakeKeys(decoder, keys);
    }
    if (quietAtEnd) {
        decoder.Flush();
        TakeKeys(decoder, keys);
    }
    EXPECT_FALSE(quietAtEnd && (decoder.HasPending() || decoder.PassingOver())) << "a quiet input leaves nothing waiting";
    return keys;
}

// Only key and keyChar are compared here. The size is asserted first, so the loop never indexes
// past the shorter vector.
void ExpectKeys(const std::vector<KeyInfo>& keys, const std::vector<KeyInfo>& expected, const char* how) {
    ASSERT_EQ(keys.size(), expected.size()) << how;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].key, expected[i].key) << how << ", key " << i;
        EXPECT_EQ(keys[i].keyChar, expected[i].keyChar) << how << ", key " << i;
    }
}

class KeyDecoderCases : public testing::TestWithParam<DecodeCase> {};

// Each table holds one kind of sequence; every case must give the same keys whether its bytes
// come in the reads given or one byte per read, as a slow link may deliver them.
TEST_P(KeyDecoderCases, GivesTheKeys) {
    const DecodeCase& c = GetParam();
    ExpectKeys(Decode(c.reads, c.quietAtEnd), c.expected, "as read");
    // Each read is cut into one-byte reads, so "\x1b[A" becomes "\x1b", "[" and "A", and every key
    // must be built up a byte at a time.
    std::vector<std::string> bytes;
    for (const std::string& read : c.reads) {
        for (char byte : read) bytes.emplace_back(1, byte);
    }
    ExpectKeys(Decode(bytes, c.quietAtEnd), c.expected, "byte by byte");
}

// Gives each test a name such as Csi/KeyDecoderCases.GivesTheKeys/Arrows. The prefix keeps the
// Arrows of Csi apart from the Arrows of Ss3.
std::string CaseName(const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; }

// A letter takes the code of its upper-case form whatever its case, so 'h' gives 72. '!' and '('
// take the codes of '1' and '9'. Other characters give code 0. A lead byte cut short by 'a' or 'b'
// is one unknown key, and that letter still decodes. A lead byte with nothing after it is held
// until the quiet.
INSTANTIATE_TEST_SUITE_P(
    Utf8AndControlBytes, KeyDecoderCases,
    testing::Values(
        DecodeCase{"LettersGiveTheUpperCaseCode", {"hT"}, false, {{72, U'h'}, {84, U'T'}}},
        DecodeCase{"DigitsAndShiftedDigits", {"15!("}, false, {{49, U'1'}, {53, U'5'}, {49, U'!'}, {57, U'('}}},
        DecodeCase{"SpaceAndPunctuation", {" -"}, false, {{Key::Spacebar, U' '}, {0, U'-'}}},
        DecodeCase{"EnterAsCarriageReturnOrLineFeed", {"\r\n"}, false,
                   {{Key::Enter, U'\r'}, {Key::Enter, U'\r'}}},
        DecodeCase{"TabAndBothBackspaces", {"\t\x7f\x08"}, false,
                   {{Key::Tab, U'\t'}, {Key::Backspace, U'\b'}, {Key::Backspace, U'\b'}}},
        DecodeCase{"ControlLetters", {"\x04\x18"}, false, {{68, U'\x04'}, {88, U'\x18'}}},
        DecodeCase{"ControlSpaceIsSpaceWithoutACharacter", {"\0a"s}, false, {{Key::Spacebar, 0}, {65, U'a'}}},
        DecodeCase{"ControlPunctuationIsAKey", {"\x1c\x1d\x1e\x1f"}, false,
                   {{0, U'\x1c'}, {0, U'\x1d'}, {0, U'\x1e'}, {0, U'\x1f'}}},
        DecodeCase{"MultiByteLetter", {"\xc3\xa9"}, false, {{0, U'\u00e9'}}},
        DecodeCase{"MultiByteLetterSplit", {"\xe2", "\x82", "\xac", "a"}, false, {{0, U'\u20ac'}, {65, U'a'}}},
        DecodeCase{"FourByteCharacter", {"\xf0\x9f\x98\x80"}, false, {{0, U'\U0001F600'}}},
        DecodeCase{"BytesThatStartNoCharacterAreOneKeyEach", {"\xff\x80" "a\xe9" "b"}, false,
                   {kUnknown, kUnknown, {65, U'a'}, kUnknown, {66, U'b'}}},
        DecodeCase{"CharacterCutShortIsOneKey", {"\xe2\x82" "a"}, false, {kUnknown, {65, U'a'}}},
        DecodeCase{"IncompleteCharacterWaits", {"\xe2\x82"}, false, {}},
        DecodeCase{"IncompleteCharacterIsOneKeyWhenQuiet", {"\xe2\x82"}, true, {kUnknown}},
        DecodeCase{"CharactersThatPrintNothingAreKeys", {"\xc2\x85" "\xe0\x80\xaf" "\xed\xa0\x80"}, false,
                   {kUnknown, kUnknown, kUnknown}}),
    CaseName);

// ESC before a byte is Alt with that key, and the Alt is not reported, so ESC h gives the same key
// as h. A lone ESC is held until the next byte or Flush. ESC [ and ESC O start sequences, so only
// at a quiet end do they fall back to Alt with '[' or 'O'. ESC ESC before a sequence reads as Alt
// with it, so only the sequence's key comes out.
INSTANTIATE_TEST_SUITE_P(
    EscapeAndAlt, KeyDecoderCases,
    testing::Values(
        DecodeCase{"LoneEscapeNeedsQuiet", {"\x1b"}, false, {}},
        DecodeCase{"LoneEscapeAfterQuiet", {"\x1b"}, true, {kEscape}},
        DecodeCase{"TwoEscapes", {"\x1b\x1b"}, true, {kEscape, kEscape}},
        DecodeCase{"AltWithALetterIsTheLetter", {"\x1bh\x1bT"}, false, {{72, U'h'}, {84, U'T'}}},
        DecodeCase{"AltWithADigitIsTheDigit", {"\x1b" "1\x1b!"}, false, {{49, U'1'}, {49, U'!'}}},
        DecodeCase{"AltWithSpaceEnterAndBackspace", {"\x1b \x1b\r\x1b\x7f"}, false,
                   {{Key::Spacebar, U' '}, {Key::Enter, U'\r'}, {Key::Backspace, U'\b'}}},
        DecodeCase{"AltWithAControlByte", {"\x1b\0\x1b\x1c"s}, false, {{Key::Spacebar, 0}, {0, U'\x1c'}}},
        DecodeCase{"AltWithAMultiByteLetter", {"\x1b\xc3\xa9"}, false, {{0, U'\u00e9'}}},
        DecodeCase{"AltWithAnInvalidByte", {"\x1b\xff" "a"}, false, {kUnknown, {65, U'a'}}},
        DecodeCase{"AltSplitAcrossReads", {"\x1b", "x"}, false, {{88, U'x'}}},
        DecodeCase{"AltWithBracketAfterQuiet", {"\x1b["}, true, {{0, U'['}}},
        DecodeCase{"AltWithCapitalOAfterQuiet", {"\x1bO"}, true, {{79, U'O'}}},
        DecodeCase{"AltWithCapitalOThenEscape", {"\x1bO\x1b"}, true, {{79, U'O'}, kEscape}},
        DecodeCase{"AltBeforeASequence", {"\x1b\x1b[A\x1b\x1bOP\x1b\x1b[[B\x1b\x1b[5~"}, false,
                   {{Key::UpArrow, 0}, {Key::F1, 0}, {Key::F1 + 1, 0}, {Key::PageUp, 0}}},
        DecodeCase{"EscapeThenAltWithALetter", {"\x1b\x1bx"}, false, {kEscape, {88, U'x'}}},
        DecodeCase{"EscapeThenASequence", {"\x1b\x1b\x1b[B"}, false, {kEscape, {Key::DownArrow, 0}}}),
    CaseName);

// Only the final byte, and for '~' the first number, choose the key: modifier parameters are read
// and dropped, so ESC[1;5A is Up like ESC[A. The decoder must tell rxvt forms ending in $, ^ or @
// after one number from ESC[?1;2$y and ESC[4;1$y, where the final byte comes after '$'. A control
// byte cuts a sequence short into one unknown key and is then a key itself. Numbers too long for
// any key, 40 digits or 99999999999, still end as one unknown key at their final byte.
INSTANTIATE_TEST_SUITE_P(
    Csi, KeyDecoderCases,
    testing::Values(
        DecodeCase{"Arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, false,
                   {{Key::UpArrow, 0}, {Key::DownArrow, 0}, {Key::RightArrow, 0}, {Key::LeftArrow, 0}}},
        DecodeCase{"ArrowsWithModifiers", {"\x1b[1;5A\x1b[1;2D"}, false, {{Key::UpArrow, 0}, {Key::LeftArrow, 0}}},
        DecodeCase{"RxvtShiftedArrows", {"\x1b[a\x1b[d"}, false, {{Key::UpArrow, 0}, {Key::LeftArrow, 0}}},
        DecodeCase{"XtermHomeAndEnd", {"\x1b[H\x1b[F\x1b[1;5H"}, false, {{Key::Home, 0}, {Key::End, 0}, {Key::Home, 0}}},
        DecodeCase{"Vt220EditingKeys", {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~"}, false,
                   {{Key::Home, 0}, {Key::Insert, 0}, {Key::Delete, 0}, {Key::End, 0}, {Key::PageUp, 0},
                    {Key::PageDown, 0}}},
        DecodeCase{"RxvtHomeAndEnd", {"\x1b[7~\x1b[8~"}, false, {{Key::Home, 0}, {Key::End, 0}}},
        DecodeCase{"FunctionKeys", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"},
                   false,
                   {{112, 0}, {113, 0}, {114, 0}, {115, 0}, {116, 0}, {117, 0}, {118, 0}, {119, 0}, {120, 0},
                    {121, 0}, {122, 0}, {123, 0}}},
        DecodeCase{"FunctionKeysAboveTwelve", {"\x1b[25~\x1b[34~"}, false, {{124, 0}, {131, 0}}},
        DecodeCase{"XtermF1ToF4WithModifiers", {"\x1b[1;2P\x1b[1;5Q\x1b[1;3R\x1b[1;6S"}, false,
                   {{112, 0}, {113, 0}, {114, 0}, {115, 0}}},
        DecodeCase{"KeysWithModifierParameters", {"\x1b[5;3~\x1b[6;5~\x1b[3;2~\x1b[15;2~"}, false,
                   {{Key::PageUp, 0}, {Key::PageDown, 0}, {Key::Delete, 0}, {116, 0}}},
        DecodeCase{"RxvtShiftAndCtrlForms", {"\x1b[2$\x1b[3^\x1b[5@\x1b[7$\x1b[8^\x1b[11^\x1b[24$"}, false,
                   {{Key::Insert, 0}, {Key::Delete, 0}, {Key::PageUp, 0}, {Key::Home, 0}, {Key::End, 0},
                    {112, 0}, {123, 0}}},
        DecodeCase{"ShiftTabIsTab", {"\x1b[Z"}, false, {{Key::Tab, U'\t'}}},
        DecodeCase{"KeypadFiveWithoutNumLock", {"\x1b[E\x1b[G"}, false, {{Key::Clear, 0}, {Key::Clear, 0}}},
        DecodeCase{"LinuxConsoleF1ToF5", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}, false,
                   {{112, 0}, {113, 0}, {114, 0}, {115, 0}, {116, 0}}},
        DecodeCase{"UnknownSequencesAreOneKeyEach", {"\x1b[2J\x1b[99~\x1b[?1;2c\x1b[99999999999~\x1b[[Ka"}, false,
                   {kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, {65, U'a'}}},
        DecodeCase{"SplitAcrossReads", {"\x1b", "[", "1", "5", ";5", "~"}, false, {{116, 0}}},
        DecodeCase{"IncompleteSequenceWaits", {"\x1b[12"}, false, {}},
        DecodeCase{"IncompleteSequenceIsOneKeyWhenQuiet", {"\x1b[12"}, true, {kUnknown}},
        DecodeCase{"SequenceCutShortByAControlByte", {"\x1b[1\r\x1b[[\x1b"}, true,
                   {kUnknown, {Key::Enter, U'\r'}, kUnknown, kEscape}},
        DecodeCase{"OverlongSequenceIsOneKey", {"\x1b[" + std::string(40, '1') + "~z"}, false, {kUnknown, {90, U'z'}}},
        DecodeCase{"IntermediateBytesDoNotEndASequence",
                   {"\x1b[?1;2$y\x1b[4;1$y\x1b[0 q\x1b[1!pa"}, false, {kUnknown, kUnknown, kUnknown, kUnknown, {65, U'a'}}},
        DecodeCase{"IntermediateWaitsForTheFinalByte", {"\x1b[?1;2$"}, false, {}},
        DecodeCase{"IntermediateCutShortWhenQuiet", {"\x1b[?1;2$"}, true, {kUnknown}}),
    CaseName);

// Terminal strings: OSC, DCS, APC and PM, ended by BEL or ST (ESC \\); any other ESC ends them too
// and starts the next key. Whatever they hold, each is one key of code 0.
INSTANTIATE_TEST_SUITE_P(
    Strings, KeyDecoderCases,
    testing::Values(
        DecodeCase{"OscColourReplyEndedByBell", {"\x1b]11;rgb:1e1e/1e1e/1e1e\x07" "1"}, false, {kUnknown, {49, U'1'}}},
        DecodeCase{"OscEndedBySt", {"\x1b]10;rgb:ffff/ffff/ffff\x1b\\" "2"}, false, {kUnknown, {50, U'2'}}},
        DecodeCase{"DcsReply", {"\x1bP1$r0;1m\x1b\\" "q"}, false, {kUnknown, {81, U'q'}}},
        DecodeCase{"ApcAndPm", {"\x1b_Gi=1;OK\x1b\\\x1b^private\x07"}, false, {kUnknown, kUnknown}},
        DecodeCase{"EmptyStrings", {"\x1b]\x07\x1bP\x1b\\"}, false, {kUnknown, kUnknown}},
        DecodeCase{"ControlBytesAndUtf8InsideAreTheString", {"\x1b]2;\r\n\t\x9c\xc3\xa9 3\x07"}, false, {kUnknown}},
        DecodeCase{"OtherEscapeEndsTheStringAndStartsAKey", {"\x1b]11;rgb\x1b[A"}, false, {kUnknown, {Key::UpArrow, 0}}},
        DecodeCase{"StringWaitsForItsEnd", {"\x1b]11;rgb:0/0/0"}, false, {}},
        DecodeCase{"StringWaitsToSeeWhetherEscapeIsSt", {"\x1b]0;t\x1b"}, false, {}},
        DecodeCase{"StringCutShortWhenQuiet", {"\x1bP1$r"}, true, {kUnknown}},
        DecodeCase{"EscapeAtTheCutIsTheEscapeKey", {"\x1b]0;t\x1b"}, true, {kUnknown, kEscape}},
        DecodeCase{"IntroducerAloneWhenQuietIsAlt", {"\x1b]"}, true, {{0, U']'}}},
        DecodeCase{"AltWithCapitalPWhenQuiet", {"\x1bP"}, true, {{80, U'P'}}},
        DecodeCase{"LongReplyIsOneKey", {"\x1b]4;1;" + std::string(300, 'f') + "\x07" "9"}, false,
                   {kUnknown, {57, U'9'}}},
        DecodeCase{"LongStringEndedBySt", {"\x1bP" + std::string(100, '$') + "\x1b\\" "x"}, false,
                   {kUnknown, {88, U'x'}}},
        DecodeCase{"LongStringEndedByAnotherEscape", {"\x1b_" + std::string(100, 'z') + "\x1bOP"}, false,
                   {kUnknown, {Key::F1, 0}}},
        DecodeCase{"LongStringCutShortWhenQuiet", {"\x1b^" + std::string(100, '7')}, true, {kUnknown}}),
    CaseName);

// SS3 sequences are ESC O and one final byte, with an optional modifier digit between, so ESC O 5
// S is F4 like ESC O S. In application mode the keypad's p to y give codes 96 to 105 with the
// digit as character, M gives Enter, E gives Clear, and j, k and o give their operator with codes
// 106, 107 and 111.
INSTANTIATE_TEST_SUITE_P(
    Ss3, KeyDecoderCases,
    testing::Values(
        DecodeCase{"Arrows", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, false,
                   {{Key::UpArrow, 0}, {Key::DownArrow, 0}, {Key::RightArrow, 0}, {Key::LeftArrow, 0}}},
        DecodeCase{"RxvtCtrlArrows", {"\x1bOa\x1bOc"}, false, {{Key::UpArrow, 0}, {Key::RightArrow, 0}}},
        DecodeCase{"HomeAndEnd", {"\x1bOH\x1bOF"}, false, {{Key::Home, 0}, {Key::End, 0}}},
        DecodeCase{"F1ToF4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, false, {{112, 0}, {113, 0}, {114, 0}, {115, 0}}},
        DecodeCase{"F1ToF4WithModifiersInside", {"\x1bO2P\x1bO5S"}, false, {{112, 0}, {115, 0}}},
        DecodeCase{"KeypadDigitsInApplicationMode", {"\x1bOp\x1bOq\x1bOy"}, false,
                   {{96, U'0'}, {97, U'1'}, {105, U'9'}}},
        DecodeCase{"KeypadEnterFiveAndOperators", {"\x1bOM\x1bOE\x1bOj\x1bOk\x1bOo"}, false,
                   {{Key::Enter, U'\r'}, {Key::Clear, 0}, {106, U'*'}, {107, U'+'}, {111, U'/'}}},
        DecodeCase{"UnknownSequenceIsOneKey", {"\x1bOXb"}, false, {kUnknown, {66, U'b'}}},
        DecodeCase{"SplitAcrossReads", {"\x1bO", "P"}, false, {{112, 0}}},
        DecodeCase{"IncompleteSequenceIsOneKeyWhenQuiet", {"\x1bO5"}, true, {kUnknown}}),
    CaseName);

// The input that moves the console's view: Shift with the keys that have a sequence, and mouse
// reports, which are never keys. Whole and one byte per read.
TEST(KeyDecoder, ReportsShiftAndTheMouse) {
    using Platform::MouseReport;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<KeyInfo> expected;
    };
    // Expected value for a key held with Shift: no character and no mouse report.
    const auto shifted = [](int key) { return KeyInfo{key, 0, true, MouseReport::None}; };
    // A mouse report is never a key: code 0 with no character. Its shift flag is set only when the
    // report carried Shift.
    const auto mouse = [](MouseReport report, bool shift = false) { return KeyInfo{0, 0, shift, report}; };
    // In the SGR forms the first number chooses the report: 64 to 67 are the four wheel
    // directions. 68 is 64 with the 4 bit added and reads as a wheel up with Shift. 81 is 65 with
    // the 16 bit added and reads as a wheel down without Shift.
    const std::vector<Case> cases = {
        {"XtermShiftPageUpAndDown", "\x1b[5;2~\x1b[6;2~", {shifted(Key::PageUp), shifted(Key::PageDown)}},
        {"XtermShiftWithOtherModifiers", "\x1b[5;6~\x1b[1;2D\x1b[1;4C", {shifted(Key::PageUp), shifted(Key::LeftArrow),
                                                                        shifted(Key::RightArrow)}},
        {"RxvtShiftForms", "\x1b[5$\x1b[6$\x1b[d\x1b[c", {shifted(Key::PageUp), shifted(Key::PageDown),
                                                         shifted(Key::LeftArrow), shifted(Key::RightArrow)}},
        {"WithoutShift", "\x1b[5~\x1b[5;5~\x1b[D\x1bOd\x1b[1;3C", {{Key::PageUp, 0}, {Key::PageUp, 0}, {Key::LeftArrow, 0},
                                                                  {Key::LeftArrow, 0}, {Key::RightArrow, 0}}},
        {"SgrWheel", "\x1b[<64;10;5M\x1b[<65;1;1M\x1b[<66;3;3M\x1b[<67;3;3M",
         {mouse(MouseReport::WheelUp), mouse(MouseReport::WheelDown), mouse(MouseReport::WheelLeft),
          mouse(MouseReport::WheelRight)}},
        {"SgrWheelWithShiftAndCtrl", "\x1b[<68;10;5M\x1b[<81;10;5M", {mouse(MouseReport::WheelUp, true),
                                                                   mouse(MouseReport::WheelDown)}},
        {"SgrClicksAndReleases", "\x1b[<0;12;3M\x1b[<0;12;3m\x1b[<2;200;100M\x1b[<35;1;1M\x1b[<128;1;1M",
         {mouse(MouseReport::Other), mouse(MouseReport::Other), mouse(MouseReport::Other), mouse(MouseReport::Other),
          mouse(MouseReport::Other)}},
        {"SgrMalformedIsStillAReport", "\x1b[<;;M\x1b[<99999999999M", {mouse(MouseReport::Other), mouse(MouseReport::Other)}},
        // The older form: three raw bytes, which may be digits or anything else, follow CSI M.
        {"X10Reports", "\x1b[M`!1\x1b[M a1\x1b[M\xff\xff\xff" "7",
         {mouse(MouseReport::WheelUp), mouse(MouseReport::Other), mouse(MouseReport::Other), {55, U'7'}}},
    };
    // Each case runs whole and one byte per read. All four fields are compared, including shift
    // and mouse, which ExpectKeys does not check.
    for (const Case& c : cases) {
        std::vector<std::string> bytes;
        for (char byte : c.bytes) bytes.emplace_back(1, byte);
        for (const auto& reads : {std::vector<std::string>{c.bytes}, bytes}) {
            const std::vector<KeyInfo> keys = Decode(reads, false);
            ASSERT_EQ(keys.size(), c.expected.size()) << c.name;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                EXPECT_EQ(keys[i].key, c.expected[i].key) << c.name << ", key " << i;
                EXPECT_EQ(keys[i].keyChar, c.expected[i].keyChar) << c.name << ", key " << i;
                EXPECT_EQ(keys[i].shift, c.expected[i].shift) << c.name << ", key " << i;
                EXPECT_EQ(keys[i].mouse, c.expected[i].mouse) << c.name << ", key " << i;
            }
        }
    }
}

// The 40 ones of the first read are too many for any key, yet the sequence is still skipped up to
// '~' in the second read, with the ten twos swallowed. Only then does 'q' decode as a key.
TEST(KeyDecoder, OverlongSequenceSplitAcrossReadsIsOneKeyUpToItsFinalByte) {
    KeyDecoder decoder;
    Feed(decoder, "\x1b[" + std::string(40, '1'));
    Feed(decoder, std::string(10, '2') + "~q");
    std::vector<KeyInfo> keys;
    TakeKeys(decoder, keys);
    ExpectKeys(keys, {kUnknown, {81, U'q'}}, "fed in two reads");
    EXPECT_FALSE(decoder.HasPending());
}

// 256,000 parameter bytes follow ESC [ with no final byte. HasPending stays false after every
// read, so none of them is held, yet the decoder still knows it is inside a sequence. Flush ends
// it as one unknown key, which is taken together with "1q" after the next read.
TEST(KeyDecoder, EndlessSequenceKeepsNoBytesAndEndsWithTheQuiet) {
    KeyDecoder decoder;
    Feed(decoder, "\x1b[");
    for (int read = 0; read < 1000; ++read) {
        Feed(decoder, std::string(256, ';'));
        EXPECT_FALSE(decoder.HasPending()) << "read " << read;
    }
    decoder.Flush();
    Feed(decoder, "1q");
    std::vector<KeyInfo> keys;
    TakeKeys(decoder, keys);
    ExpectKeys(keys, {kUnknown, {49, U'1'}, {81, U'q'}}, "after the quiet");
}

// A string is skipped the same way: nothing is pending, while PassingOver shows it still waits for
// its end. The TakeKeys before Flush adds nothing, as the expected list shows, and the string's
// one unknown key comes only from Flush.
TEST(KeyDecoder, EndlessStringKeepsNoBytesAndEndsWithTheQuiet) {
    KeyDecoder decoder;
    Feed(decoder, "\x1b]2;");
    for (int read = 0; read < 1000; ++read) {
        Feed(decoder, std::string(256, '5'));
        EXPECT_FALSE(decoder.HasPending()) << "read " << read;
        EXPECT_TRUE(decoder.PassingOver()) << "the string still waits for its end, read " << read;
    }
    std::vector<KeyInfo> keys;
    TakeKeys(decoder, keys);
    decoder.Flush();
    EXPECT_FALSE(decoder.PassingOver());
    Feed(decoder, "1q");
    TakeKeys(decoder, keys);
    ExpectKeys(keys, {kUnknown, {49, U'1'}, {81, U'q'}}, "after the quiet");
}

}  // namespace
