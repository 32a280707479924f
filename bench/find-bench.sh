#!/usr/bin/env bash
# Times finding a text in every product's records against grep over the same folder,
# whole process against whole process: 1,000 products with three records of 100 KB each
# (about 300 MB of code page 936 notes), warm in the page cache. Ours ignores case and
# matches whole characters; the baseline `LC_ALL=C grep -rcF` with the text's GBK bytes
# is a case-sensitive byte search, wrong where the bytes straddle two characters.
# Then the peak memory above the same program idle, and when the find window showed
# its first rows and when its search ended.
#
#   bench/find-bench.sh [BUILD_FOLDER]     (default: build; RUNS=n pairs, default 11)
#
# Targets: a ratio ours / baseline of at most 1.0, at most 64 MB above idle, and the
# first rows well before the end.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
programs=$(cd "${1:-$here/../build}" && pwd)/bench
runs=${RUNS:-11}
for program in store_bench_inputs find_bench find_window_bench; do
  [[ -x "$programs/$program" ]] || { echo "missing $programs/$program: build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/store"
"$programs/store_bench_inputs" store "$work/store" 1000
cat "$work"/store/*/* >/dev/null  # into the page cache

text='T恤'
bytes=$(printf 'T\xD0\xF4')  # its code page 936 bytes
ours_find() { "$programs/find_bench" "$work/store" "$text"; }
baseline_find() { grep -rcF "$bytes" "$work/store"; }

source "$here/pairs.sh"
header
compare "find in 300 MB of records (grep -rcF)" find 1.0 "$runs"

found=$(ours_find)
idle=$("$programs/find_bench" --idle | awk '{ print $2 }')
peak=$(echo "$found" | sed 's/.*peak \([0-9]*\) kB/\1/')
above=$(((peak - idle) / 1024))
verdict=MISSED
[[ $above -le 64 ]] && verdict=met
echo "$found"
echo "peak memory above idle: $above MB  <= 64  $verdict"
echo "find window: $(QT_QPA_PLATFORM=offscreen "$programs/find_window_bench" "$work/store" "$text" 2>/dev/null)"
