/*
 * Builds the content of three help boxes as lists of entries and hands each list to ShowHelpBox
 * with its own style. Every list opens with its title as a plain line. Prose goes into wrapped
 * paragraphs. Diagrams and the ON/OFF lines stay plain lines, so their spacing is kept and the
 * help box can colour them. The two plain help boxes return nothing; the export warning passes
 * back ShowHelpBox's answer.
 */
#include "app/help/help_texts.h"

#include <vector>

#include "app/help/help_box.h"

namespace Program {

namespace {

// The two entry kinds: Line keeps the text exactly as given, while Paragraph lets the box wrap it
// to its inner width, which follows the window width at the moment the box opens.
HelpBoxEntry Line(std::string_view text) { return {text, false}; }
HelpBoxEntry Paragraph(std::string_view text) { return {text, true}; }

}  // namespace

void ShowWordCycleSettingsHelp() {
    constexpr std::string_view kTitle = "How Word Cycle Handles the Final Word";
    // The diagram rows are plain lines so their leading spaces keep the arrows under the bracketed
    // boxes, which wrapping could reflow. The figures in the two examples agree: 128 + 4 = 132 =
    // 12 x 11, and 11 x 11 = 121, with 121 + 7 = 128.
    const std::vector<HelpBoxEntry> entries = {
        Line(kTitle),
        Line(""),
        Paragraph("Normally, we first generate the required entropy bits and then calculate the "
                  "checksum. The result is divided into groups of 11 bits, with each group "
                  "representing one mnemonic seed word."),
        Line(""),
        Paragraph("The Word Cycle method works differently because you choose the words / bits "
                  "first, resulting in a few remaining bits that must be supplied before a checksum "
                  "can be added to form the last mnemonic seed word."),
        Line(""),
        Paragraph("The application can either generate these remaining bits automatically using "
                  "CSPRNG, or you can enable this setting and enter the bits yourself."),
        Line(""),
        Line("12-Word Example - Normal BIP-39"),
        Paragraph("For 12 words, we first generate 128 random entropy bits. A 4-bit checksum is "
                  "then calculated, giving 132 bits in total (12 words x 11 bits = 132 bits). The "
                  "132 bits are split into 12 groups of 11 bits, with each group selecting one "
                  "mnemonic seed word."),
        Line(""),
        Line("[ 128 random entropy bits ] + [ 4 checksum bits ]"),
        Line("                |                "),
        Line("                v                "),
        Line("          [ 132 total bits ]"),
        Line("                |"),
        Line("                v"),
        Line(" [11] [11] [11] [11] ... [11]  = 12 words"),
        Line(""),
        Line("12-Word Example - Word Cycle"),
        Paragraph("With Word Cycle, we first obtain 11 words (11 words x 11 bits = 121 bits). To "
                  "complete the 128 entropy bits, 7 more entropy bits must be supplied. Once those "
                  "7 bits are known, the 4-bit checksum can be calculated to complete the final "
                  "11-bit word."),
        Line(""),
        Line("[ 11 chosen words = 121 bits ] + [ 7 entropy bits ]"),
        Line("                         |"),
        Line("                         v"),
        Line("                  [ 128 entropy bits ]"),
        Line("                         + [ 4 checksum bits ]"),
        Line("                         |"),
        Line("                         v"),
        Line("                  [ final 11-bit word ]"),
        Line(""),
        Paragraph("The 7 remaining entropy bits can be supplied in either of two ways: "
                  "automatically by the application using CSPRNG, or manually by enabling this "
                  "setting and entering the bits yourself."),
        Line(""),
        Line("ON  - You are responsible for the remaining entropy bits."),
        Line("OFF - The application generates the remaining entropy bits using CSPRNG."),
        Line(""),
    };
    // The heading prefix matches both "12-Word Example - ..." lines, so the two example headings
    // are drawn cyan; since this is not a warning, the "ON  -" line turns green and the "OFF -"
    // line red.
    ShowHelpBox({.title = kTitle, .maxWidth = 100, .warning = false, .headingPrefix = "12-Word Example"},
                entries);
}

void ShowAdvancedWalletInformationHelp() {
    constexpr std::string_view kTitle = "Advanced Wallet Options";
    const std::vector<HelpBoxEntry> entries = {
        Line(kTitle),
        Line(""),
        Paragraph("Setting Advanced Wallet Options to ON will let the app calculate and show you the "
                  "BIP-39 Seed and BIP-32 Root Key, and allow you to add a passphrase to your "
                  "mnemonic seed."),
        Line(""),
        Paragraph("A passphrase changes the derived seed and all wallet keys produced from it."),
        Line(""),
        Line("ON  - Enables passphrase and derived wallet information options."),
        Line("OFF - Only mnemonic seed will be calculated."),
        Line(""),
    };
    // With no heading prefix, the only coloured lines are the title and the green ON and red OFF
    // lines.
    ShowHelpBox({.title = kTitle, .maxWidth = 100, .warning = false, .headingPrefix = {}}, entries);
}

// As a warning, the box has no footer and no wrap-around paging, and its final empty entry becomes
// the ACCEPT / DECLINE row, so that entry must stay last in the list.
bool ShowUnencryptedExportWarning() {
    constexpr std::string_view kTitle = "WARNING - Unencrypted Exports";
    const std::vector<HelpBoxEntry> entries = {
        Line(kTitle),
        Line(""),
        Paragraph("Enabling this setting allows mnemonic seeds and other selected sensitive wallet "
                  "data to be exported without encryption as plaintext .txt file or plaintext QR "
                  "code."),
        Line(""),
        Paragraph("Anyone, any application, malware, backup service or other process that can "
                  "access the exported text file or QR Image may be able to read the private data "
                  "directly. You should take precautions such as using an encrypted storage drive "
                  "to prevent unauthorized physical access, using an air-gapped system to help "
                  "prevent online attacks, and securely deleting the file to prevent its "
                  "recovery. "),
        Line(""),
        Paragraph("Enable unencrypted exports only when you understand and accept the risk."),
        Line(""),
        // Drawn as the ACCEPT / DECLINE row.
        Line(""),
    };
    // maxWidth 96 makes this box narrower than the help boxes' 100. The result is true only when
    // the user leaves with Enter on ACCEPT, and the settings screen requires that before it turns
    // plaintext exports on.
    return ShowHelpBox({.title = kTitle, .maxWidth = 96, .warning = true, .headingPrefix = {}}, entries);
}

}  // namespace Program
