/*
 * Clears the console, then frames the title between two dash rules as long as the padded header in
 * bytes.
 */
#include "ui/title_block.h"

#include <string>

#include "platform/console/console.h"

namespace Program {

void DrawTitleBlock(std::string_view title) {
    Platform::Console& console = Platform::CurrentConsole();
    const std::string header = "  " + std::string(title) + "  ";
    const std::string rule(header.size(), '-');
    console.Clear();
    console.WriteLine(rule);
    console.WriteLine(header);
    console.WriteLine(rule);
    console.WriteLine();
}

}  // namespace Program
