#!/usr/bin/env bash
# Times three record-store operations against standard tools doing the same work on the
# same inputs, whole process against whole process. The two run in turn, A B A B ..., so
# that a machine that slows down or speeds up meanwhile affects both alike; the script
# prints the median wall times and the median and range of the per-pair ratios.
#
#   bench/store-bench.sh [BUILD_FOLDER]     (default: build; RUNS=n pairs, default 7)
#
# Listing takes a hundredth of a second, so it gets three times as many pairs.
# Last, four processes append to one small record at once (APPENDS=n each, default 50),
# each append a process of its own as a click of the window would be; the row says
# how many of the entries and log lines were kept, which must be all.
# The inputs are generated in a temporary folder, removed afterwards. The targets are
# ratios, ours / baseline: de-duplication <= 0.15, an append <= 1.5, listing <= 2.
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
programs=$(cd "${1:-$here/../build}" && pwd)/bench
runs=${RUNS:-7}
for program in store_bench_inputs store_deduplicate_bench store_append_bench store_list_bench; do
  [[ -x "$programs/$program" ]] || { echo "missing $programs/$program: build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inputs: a million lines of titles (half of them repeats), a product folder holding a
# 100 MB titles record file, and a store of 20,000 product folders.
product=600000000001
mkdir -p "$work/store/$product" "$work/products"
"$programs/store_bench_inputs" lines "$work/lines.txt" 1000000
"$programs/store_bench_inputs" record "$work/store/$product" 100
"$programs/store_bench_inputs" folders "$work/products" 20000
record_file=$(find "$work/store/$product" -type f)

ours_deduplicate() { "$programs/store_deduplicate_bench" "$work/lines.txt"; }
baseline_deduplicate() { awk '!seen[$0]++' "$work/lines.txt"; }
ours_append() { "$programs/store_append_bench" "$work/store" "$product"; }
baseline_append() { dd if="$record_file" of="$work/copy" bs=1M conv=fsync status=none; }
ours_list() { "$programs/store_list_bench" "$work/products"; }
baseline_list() { ls -f "$work/products"; }

source "$here/pairs.sh"

header
compare "de-duplicate 1M lines (awk)" deduplicate 0.15 "$runs"
cmp -s "$work/ours_deduplicate.out" "$work/baseline_deduplicate.out" ||
  echo "  note: the de-duplicated texts differ" >&2
compare "append to 100 MB record (dd fsync)" append 1.5 "$runs"
compare "list 20,000 folders (ls -f)" list 2 $((3 * runs))

# Four at once: a process per append, four such loops against one product.
small=600000000002
mkdir -p "$work/store/$small"
appends=${APPENDS:-50}
total=$((4 * appends))
append_loop() {
  for ((i = 0; i < appends; i++)); do "$programs/store_append_bench" "$work/store" "$small" || return 1; done
}
start=$EPOCHREALTIME
pids=()
for ((process = 0; process < 4; process++)); do
  append_loop &
  pids+=($!)
done
reported=0
for pid in "${pids[@]}"; do wait "$pid" && reported=$((reported + appends)); done
seconds=$(awk -v start="$start" -v end="$EPOCHREALTIME" 'BEGIN { printf "%.2f", end - start }')
entries=$(grep -c -- "$(printf '%051d' 0 | tr 0 -)" "$work/store/$small/标题.txt")
log_lines=$(tr -cd '\r' <"$work/store/$small/操作日志.txt" | wc -c)
verdict=MISSED
[[ $reported -eq $total && $entries -eq $total && $log_lines -eq $total ]] && verdict=met
echo "4 processes x $appends appends to one record: $seconds s; added $reported, kept $entries entries" \
  "and $log_lines log lines of $total  $verdict"
