#pragma once

#include <string_view>
#include <vector>

namespace Program {

// One entry of a help box's content: a line taken as it is (titles, empty lines, diagram lines
// with their spaces), or a paragraph that is wrapped to the box's inner width.
struct HelpBoxEntry {
    std::string_view text;
    bool wrapped = false;
};

// How a box differs from the others.
struct HelpBoxStyle {
    std::string_view title;
    // Largest box width; the box is the window width less 6, at least 44, at most this.
    int maxWidth = 100;
    // A warning has no footer row, a red title, no wrap-around paging and an ACCEPT / DECLINE
    // button row in place of its last line; a help box shows "ON  -" lines green and "OFF -"
    // lines red.
    bool warning = false;
    // Lines that begin with this are drawn cyan like the title (none when empty).
    std::string_view headingPrefix;
};

// Shows the entries in a box centred in the window, a page at a time, until Escape (or, in a
// warning, Enter on its last page). The lines, box size and page size are fixed when it opens;
// the centring follows the window at each draw. The colours in use before a draw are in use again
// after it. Returns true only for a warning left with Enter while ACCEPT is selected.
bool ShowHelpBox(const HelpBoxStyle& style, const std::vector<HelpBoxEntry>& entries);

}  // namespace Program
