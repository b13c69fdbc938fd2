#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "support/test_console.h"

namespace {

namespace Key = Platform::Key;

enum class Read { Line, Path, Masked };

std::optional<Platform::SecureString> ReadWith(TestConsole& console, Read read) {
    switch (read) {
        case Read::Line: return console.ReadLine();
        case Read::Path: return console.ReadPath();
        case Read::Masked: return console.ReadMaskedLine();
    }
    return std::nullopt;
}

// Whatever the window did meanwhile, the field shows the line held, laid out from where the
// prompt ended at the width of the moment.
TEST(EchoField, TheFieldShowsTheLineHeldAcrossResizesAndScrolling) {
    struct Case {
        const char* name;
        int width, height;
        const char* prompt;
        Read read;
        std::vector<std::string> steps;
        const char* line;
        std::vector<std::string> rows;  // from row 0, when the line has ended
    };
    const std::vector<Case> cases = {
        {"TypedAfterNarrowingAndWideningLandsAtTheEnd", 20, 5, "Name: ", Read::Line,
         {"plainexport", "=8,5", "=20,5", "XY"}, "plainexportXY", {"Name: plainexportXY", "", ""}},
        {"ANarrowWindowWrapsTheLineItHolds", 20, 5, "Path: ", Read::Path,
         {"abcdefghij", "=10,5", "X"}, "abcdefghijX", {"Path: abcd", "efghijX", ""}},
        {"WideningGathersTheWrappedLineAgain", 20, 5, "Path: ", Read::Path,
         {"abcdefghij", "=10,5", "X", "=20,5"}, "abcdefghijX", {"Path: abcdefghijX", "", ""}},
        {"BackspaceAfterAResizeTakesTheLastCharacter", 20, 5, "Path: ", Read::Path,
         {"backup-2026.enc", "=16,5", "=20,5", "X", "\b", "\b", "\b"}, "backup-2026.e",
         {"Path: backup-2026.e", "", ""}},
        {"APromptWiderThanTheWindowKeepsItsEnd", 20, 5, "Long prompt: ", Read::Line,
         {"a", "=8,5", "b", "=20,5"}, "ab", {"Long prompt: ab", "", ""}},
        {"InANarrowWindowTheFieldBeginsBelowAPromptItCannotFollow", 20, 5, "Long prompt: ", Read::Line,
         {"a", "=8,5", "b"}, "ab", {"Long pro", "ab", ""}},
        {"StarsForEveryCharacterTyped", 20, 5, "PW: ", Read::Masked,
         {"abcdefghijkl", "=8,5", "mno", "=20,5"}, "abcdefghijklmno", {"PW: ***************", "", ""}},
        {"StarsTakeBackOneCharacterEach", 10, 5, "PW: ", Read::Masked,
         {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x94\x91z", "\b", "\b"}, "\xc3\xa9\xe2\x82\xac", {"PW: **", "", ""}},
        {"ARawByteThenBackspace", 20, 5, "> ", Read::Path, {"\xff", "\b", "a"}, "a", {"> a", "", ""}},
        {"RawBytesCutFromACharacterAreOneCellEach", 20, 5, "> ", Read::Path,
         {"\xe2\x82", "\b", "x"}, "\xe2x", {"> \uFFFDx", "", ""}},
        {"AWideCharacterRewrapsAtTheNewWidth", 8, 5, "> ", Read::Line,
         {"abcd\ud55c", "=7,5", "=8,5"}, "abcd\ud55c", {"> abcd\ud55c", "", ""}},
        {"MarksStayOnTheirCharacterWhenItWraps", 6, 5, "> ", Read::Line,
         {"abce\u0301", "=5,5", "f"}, "abce\u0301f", {"> abc", "e\u0301f", ""}},
        {"AJoinerTypedLastShowsAsReplacement", 20, 5, "> ", Read::Line,
         {"a\u200d"}, "a\u200d", {"> a\uFFFD", "", ""}},
        {"AJoinerShowsAsItselfOnceACharacterFollowsIt", 20, 5, "> ", Read::Line,
         {"a\u200d", "b"}, "a\u200db", {"> a\u200db", "", ""}},
        {"BackspaceLeavesAJoinerLastAgain", 20, 5, "> ", Read::Line,
         {"a\u200d", "b", "\b"}, "a\u200d", {"> a\uFFFD", "", ""}},
        {"ARawByteAfterAJoinerShowsItAsItself", 20, 5, "> ", Read::Path,
         {"a\u200d", "\xff"}, "a\u200d\xff", {"> a\u200d\uFFFD", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestConsole console(c.width, c.height);
        console.Write(c.prompt);
        console.QueueSteps(c.steps);
        console.QueueKey(Key::Enter, U'\r');
        EXPECT_EQ(ReadWith(console, c.read), c.line);
        EXPECT_EQ(console.Rows(0, static_cast<int>(c.rows.size()) - 1), c.rows);
        EXPECT_EQ(console.PendingInput(), 0u);
    }
}

// In a buffer of three rows the field's start scrolls away: the rows still show the line laid out
// from it, and a Backspace or a resize draws the part that is left. Each script stops the read
// where it runs out, with the field as it was drawn.
TEST(EchoField, TheStartFollowsTheBufferAsItScrolls) {
    const std::string typed = "abcdefghijklmnop";
    const std::vector<std::string> sixBack(6, "\b");
    const auto then = [](std::vector<std::string> steps, const std::vector<std::string>& more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    const struct {
        std::vector<std::string> steps;
        std::vector<std::string> rows;
    } cases[] = {
        {{"abcdefghijkl"}, {"> abc", "defgh", "ijkl"}},
        {{typed}, {"defgh", "ijklm", "nop"}},
        {then({typed, "|"}, sixBack), {"defgh", "ij", ""}},
        {then(then({typed, "|"}, sixBack), {"=10,3"}), {"ij", "", ""}},
        {then(then({typed, "|"}, sixBack), {"=10,3", "=5,3"}), {"defgh", "ij", ""}},
        // Shorter than what scrolled away: the line begins at the top again.
        {{typed, "|", "=20,3", "\b"}, {"  abcdefghijklmno", "", ""}},
        // Typed ahead, the same keys are drawn once: what never showed has not scrolled.
        {then({typed}, sixBack), {"> abc", "defgh", "ij"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows[0]);
        TestConsole console(5, 3, 3);
        console.SetCursorPosition(0, 2);
        console.Write("> ");
        console.QueueSteps(c.steps);
        EXPECT_THROW(console.ReadLine(), TestConsole::ScriptExhausted);
        EXPECT_EQ(console.Rows(0, 2), c.rows);
    }
}

TEST(EchoField, AMaskedLineEndsWithTheInputAsAKeyReadDoes) {
    TestConsole console(20, 5);
    console.QueueText("ab");
    console.QueueKey(68, U'\x04');  // a control character: ignored, not the end
    console.QueueEndOfInput();
    EXPECT_THROW(console.ReadMaskedLine(), Program::IoError);
    EXPECT_EQ(console.Row(0), "**");
    EXPECT_EQ(console.FieldStart(), std::nullopt);
}

}  // namespace
