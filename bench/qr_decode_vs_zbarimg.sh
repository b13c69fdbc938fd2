#!/usr/bin/env bash
# Times DecodeQrImage against zbarimg on the same two files, an exported 24-word encrypted PNG and a
# 4000 x 3000 JPEG photograph of it, both written by the benchmark itself, and prints the ratios
# of the medians. zbarimg's time includes its process start, as a user running it would see.
# Goal: at most 0.5 on each.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-9}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

command -v zbarimg >/dev/null || { echo "zbarimg is missing (Debian package zbar-tools)." >&2; exit 1; }
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target tavrolin_bench >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

report=$(TAVROLIN_QR_BENCH_DIR="$folder" build/bench/tavrolin_bench --benchmark_filter='^BM_DecodeQrImage_' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null)
ours() { awk -F, -v name="$1" '$1 ~ name && $1 ~ /_median"?$/ { print $3 }' <<<"$report"; }

zbar() {
    zbarimg -q --raw "$1" >/dev/null 2>&1 || { echo "zbarimg did not read $1" >&2; exit 1; }
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        zbarimg -q --raw "$1" >/dev/null 2>&1
        end=$(date +%s%N)
        awk -v ns=$((end - start)) 'BEGIN { printf "%.3f\n", ns / 1e6 }'
    done | median
}

for kind in ExportedPng Photograph4000x3000; do
    [ "$kind" = ExportedPng ] && file="$folder/encrypted_24.png" || file="$folder/encrypted_24_photo.jpg"
    mine=$(ours "$kind")
    [ -n "$mine" ] || { echo "The benchmark BM_DecodeQrImage_$kind did not report." >&2; exit 1; }
    theirs=$(zbar "$file")
    awk -v kind="$kind" -v ours="$mine" -v theirs="$theirs" 'BEGIN {
        printf "%-20s DecodeQrImage %8.2f ms   zbarimg %8.2f ms   ratio %6.3f (goal: at most 0.5)\n",
            kind, ours, theirs, ours / theirs
    }'
done
