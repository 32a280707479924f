#!/usr/bin/env bash
# Times finding a text in every product's records against grep over the same folder,
# whole process against whole process: 1,000 products with three records of 100 KB each
# (about 300 MB of code page 936 notes), warm in the page cache, and texts of three
# densities in it: "JK制服" in a few lines, "T恤" on about one line in ten and "ins风" on
# nine lines in ten; and a fourth store of the same size whose lines are short, about 36
# bytes, six words each, with "T恤" on a third of them and often twice. Ours ignoring
# case runs against `LC_ALL=C grep -rciF` with the text's GBK bytes, ours with case
# significant against `grep -rcF`; grep is a byte search, wrong where the bytes straddle
# two characters, and counts lines, not hits.
# Then the peak memory above the same program idle, and the find window: from the click
# on "查找" to its final count, against the same search without a window, each as the
# program reports it.
#
#   bench/find-bench.sh [BUILD_FOLDER]     (default: build; RUNS=n pairs, default 11)
#
# Targets: ours / grep at most 1.0 at each density, the window at most 1.2 times the
# search without it, at most 64 MB above idle.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
programs=$(cd "${1:-$here/../build}" && pwd)/bench
runs=${RUNS:-11}
for program in store_bench_inputs find_bench finder_window_bench; do
  [[ -x "$programs/$program" ]] || { echo "missing $programs/$program: build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/store" "$work/short"
"$programs/store_bench_inputs" store "$work/store" 1000
"$programs/store_bench_inputs" short-store "$work/short" 1000
cat "$work"/store/*/* "$work"/short/*/* >/dev/null  # into the page cache

# Density, store, text and its code page 936 bytes.
densities=(few 1/10 9/10 'short, 1/3')
stores=(store store store short)
texts=('JK制服' 'T恤' 'ins风' 'T恤')
gbk=('JK\xD6\xC6\xB7\xFE' 'T\xD0\xF4' 'ins\xB7\xE7' 'T\xD0\xF4')

store='' text='' bytes='' case_option='' grep_options=''
ours_find() { "$programs/find_bench" "$work/$store" "$text" $case_option; }
baseline_find() { grep "$grep_options" "$bytes" "$work/$store"; }
ours_window() {
  "$programs/finder_window_bench" "$work/$store" "$text" 2>/dev/null |
    sed -n 's/.*search ended after \([0-9.]*\) s.*/\1/p'
}
baseline_window() { ours_find | sed -n 's/.*done after \([0-9.]*\) s.*/\1/p'; }

source "$here/pairs.sh"
idle=$("$programs/find_bench" --idle | awk '{ print $2 }')
above=0
for i in "${!texts[@]}"; do
  store=${stores[$i]} text=${texts[$i]}
  found=$(ours_find)
  echo "${densities[$i]} lines: $text, $found"
  peak=$(echo "$found" | sed 's/.*peak \([0-9]*\) kB/\1/')
  above=$((peak - idle > above ? peak - idle : above))
done
echo
header
for i in "${!texts[@]}"; do
  store=${stores[$i]} text=${texts[$i]}
  bytes=$(printf "${gbk[$i]}")
  case_option='' grep_options=-rciF
  compare "${densities[$i]} lines, any case (-rciF)" find 1.0 "$runs"
  case_option=--case grep_options=-rcF
  compare "${densities[$i]} lines, exact case (-rcF)" find 1.0 "$runs"
done
case_option=''
for i in "${!texts[@]}"; do
  store=${stores[$i]} text=${texts[$i]}
  compare "window, ${densities[$i]} lines (no window)" window 1.2 "$runs" reported
done
verdict=MISSED
[[ $((above / 1024)) -le 64 ]] && verdict=met
echo "peak memory above idle: $((above / 1024)) MB  <= 64  $verdict"
