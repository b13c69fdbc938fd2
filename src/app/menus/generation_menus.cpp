/*
 * Offers the two generation method menus through one shared loop that differs only in its texts
 * and in the two functions it calls. Picking the coin toss method opens the second menu from
 * inside the first.
 */
#include "app/menus/generation_menus.h"

#include <string_view>

#include "app/coin_toss/manual_coin_toss_generator.h"
#include "app/coin_toss/random_coin_toss_generator.h"
#include "app/word_cycle/word_cycle_generator.h"
#include "platform/console/console.h"
#include "ui/colored_write.h"
#include "ui/menu_keys.h"
#include "ui/title_block.h"

namespace Program {

namespace {

// The two method menus differ only in their texts and in the generators they start.
struct MethodMenu {
    std::string_view title;
    std::string_view firstItem;
    std::string_view secondItem;
    void (*first)();
    void (*second)();
};

// After an invalid key it waits for any key and then redraws. Once a chosen generator returns, the
// menu returns too instead of showing again, so backing out of a generator leads past both menus
// to their caller.
void RunMethodMenu(const MethodMenu& menu) {
    Platform::Console& console = Platform::CurrentConsole();
    for (;;) {
        DrawTitleBlock(menu.title);
        console.WriteLine(menu.firstItem);
        console.WriteLine(menu.secondItem);
        console.Write("\nSelect An Option [1-2] (ESC To Go Back): ");

        const int key = console.ReadKey().key;
        if (IsMenuChoice(key, 1)) {
            menu.first();
            return;
        }
        if (IsMenuChoice(key, 2)) {
            menu.second();
            return;
        }
        if (key == Platform::Key::Escape) {
            return;
        }
        WriteLineColored("\nInvalid Selection. Press Any Key To Try Again...", Platform::ConsoleColor::Red);
        console.ReadKey();
    }
}

}  // namespace

void StartGenerator() {
    RunMethodMenu({"Choose Generation Method", "1. Coin Toss (Recommended)", "2. Word Cycle",
                   StartCoinTossGenerator, StartWordCycleGenerator});
}

void StartCoinTossGenerator() {
    RunMethodMenu({"Coin Toss Method", "1. Manual (Recommended)", "2. Random", StartManualCoinTossGenerator,
                   StartRandomCoinTossGenerator});
}

}  // namespace Program
