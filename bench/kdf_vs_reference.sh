#!/usr/bin/env bash
# Times the container key derivation against the argon2 command-line tool with the same
# parameters (Argon2id v19, 3 passes, 65536 KiB, 2 lanes on 2 threads, 32-byte tag) and prints
# the ratio of the medians. Goal: 0.6 or less.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-15}

command -v argon2 >/dev/null || { echo "The argon2 tool is missing (Debian package argon2)." >&2; exit 1; }
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tavrolin_bench >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

ours=$(build/bench/tavrolin_bench --benchmark_filter='^BM_DeriveArgon2idKey(/|$)' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"?$/ { print $3 }')
[ -n "$ours" ] || { echo "The benchmark BM_DeriveArgon2idKey did not report." >&2; exit 1; }

# Each run of the tool is one derivation; the process start costs about a millisecond of its time.
printf 'correct horse battery staple' | argon2 ZZZZZZZZZZZZZZZZ -id -t 3 -k 65536 -p 2 -l 32 -r >/dev/null
reference=$(for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    printf 'correct horse battery staple' | argon2 ZZZZZZZZZZZZZZZZ -id -t 3 -k 65536 -p 2 -l 32 -r >/dev/null
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e6 }'
done | median)

awk -v ours="$ours" -v reference="$reference" 'BEGIN {
    printf "DeriveArgon2idKey  %8.2f ms (median of the benchmark)\n", ours
    printf "argon2 tool        %8.2f ms (median wall time per run)\n", reference
    printf "ratio              %8.3f (goal: at most 0.6)\n", ours / reference
}'
