#!/usr/bin/env bash
# The include order check over small trees: each case is a file and the header it includes, and
# whether the check lets it pass.
set -euo pipefail

check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_room_order"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# expect PASSES|FAILS FILE INCLUDED: a tree of that one file, including that one header.
expect() {
    local want=$1 file=$2 included=$3
    rm -rf "$work/src"
    mkdir -p "$work/src/$(dirname "$file")"
    printf '#pragma once\n\n#include <vector>\n#include "%s"\n' "$included" >"$work/src/$file"
    local got=PASSES
    if ! bash "$check" "$work/src" >"$work/out" 2>&1; then
        got=FAILS
        # A failure names the file and what it included.
        if ! grep -qF "$file includes $included" "$work/out" && ! grep -qF "$file: the" "$work/out"; then
            echo "the failure for $file does not name it:" >&2
            cat "$work/out" >&2
            failures=$((failures + 1))
        fi
    fi
    if [[ $got != "$want" ]]; then
        echo "$file including $included: expected the check to say $want, it says $got" >&2
        cat "$work/out" >&2
        failures=$((failures + 1))
    fi
}

# Downwards, within a room, and to a file directly in a layer.
expect PASSES exchange/export/a.h exchange/text/export_text.h
expect PASSES exchange/import/a.h exchange/qr/qr_code_import.h
expect PASSES exchange/qr/a.h exchange/qr/qr_payload.h
expect PASSES app/menus/a.h app/mnemonic/mnemonic_verification.h
expect PASSES app/word_cycle/a.h app/generators/length_menu.h
expect PASSES platform/files/a.h platform/crypto/random.h
expect PASSES platform/image/a.h platform/errors.h
expect PASSES app/main.cpp app/menus/main_menu.h
expect PASSES ui/a.h core/program_state.h
# Upwards or sideways between rooms.
expect FAILS exchange/text/a.h exchange/export/export_content.h
expect FAILS exchange/text/a.h exchange/files/export_file.h
expect FAILS exchange/qr/a.h exchange/import/escape_pressed.h
expect FAILS app/generators/a.h app/menus/length_menu.h
expect FAILS app/word_cycle/a.h app/coin_toss/coin_toss_layout.h
expect FAILS app/coin_toss/a.h app/word_cycle/word_cycle_screen.h
expect FAILS platform/memory/a.h platform/text/unicode.h
# Upwards between layers, header-only ones included.
expect FAILS platform/console/a.h core/program_state.h
expect FAILS core/a.h ui/word_grid.h
expect FAILS exchange/import/a.h app/menus/main_menu.h
# A room or a layer that the order does not know.
expect FAILS exchange/sharing/a.h exchange/text/export_text.h
expect FAILS core/words/a.h core/program_state.h
expect FAILS app/menus/a.h app/sharing/a.h
expect FAILS tools/a.h core/program_state.h

if ((failures > 0)); then
    echo "$failures case(s) failed" >&2
    exit 1
fi
