# Timing in pairs, for the benchmark scripts: each defines ours_NAME and baseline_NAME
# functions and a scratch folder $work, then calls compare for each NAME. The two run
# in turn, A B A B ..., so that a machine that slows down or speeds up meanwhile
# affects both alike.

# seconds FUNCTION: runs it, output and messages to a file of its own, and prints its wall
# time: what a program writes to a terminal is no part of its time.
seconds() {
  local start=$EPOCHREALTIME
  "$1" >"$work/$1.out" 2>&1 || { echo "$1 failed:" >&2; cat "$work/$1.out" >&2; return 1; }
  local end=$EPOCHREALTIME
  awk -v start="$start" -v end="$end" 'BEGIN { printf "%.6f\n", end - start }'
}

# reported FUNCTION: runs it as seconds does, and prints the time it reports itself on the
# last line of its output, for a part of a program's run.
reported() {
  "$1" >"$work/$1.out" 2>&1 || { echo "$1 failed:" >&2; cat "$work/$1.out" >&2; return 1; }
  tail -n 1 "$work/$1.out"
}

# middle: the median of the numbers on standard input.
middle() {
  sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# compare NAME OPERATION TARGET PAIRS [TIMER]: one warm-up run of each, then the pairs,
# each run timed by TIMER (seconds unless told); one row.
compare() {
  local name=$1 operation=$2 target=$3 count=$4 timer=${5:-seconds} pairs="$work/$2.pairs"
  "ours_$operation" >/dev/null 2>&1
  "baseline_$operation" >/dev/null 2>&1
  : >"$pairs"
  local ours baseline ratio low high
  for ((run = 0; run < count; run++)); do
    ours=$("$timer" "ours_$operation")
    baseline=$("$timer" "baseline_$operation")
    echo "$ours $baseline" >>"$pairs"
  done
  ours=$(awk '{ print $1 }' "$pairs" | middle)
  baseline=$(awk '{ print $2 }' "$pairs" | middle)
  ratio=$(awk '{ print $1 / $2 }' "$pairs" | middle)
  low=$(awk '{ print $1 / $2 }' "$pairs" | sort -g | head -1)
  high=$(awk '{ print $1 / $2 }' "$pairs" | sort -g | tail -1)
  awk -v name="$name" -v count="$count" -v ours="$ours" -v baseline="$baseline" -v ratio="$ratio" \
    -v low="$low" -v high="$high" -v target="$target" 'BEGIN {
      printf "%-36s %5d %9.4f %9.4f %7.2f  %5.2f-%-5.2f  <= %-4s %s\n", name, count, ours, baseline,
        ratio, low, high, target, ratio <= target ? "met" : "MISSED"
    }'
}

# header: the column titles of compare's rows.
header() {
  printf "%-36s %5s %9s %9s %7s  %11s  %s\n" "operation (baseline)" "pairs" "ours s" "base s" \
    "ratio" "ratio range" "target"
}
