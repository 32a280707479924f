#!/usr/bin/env bash
# Times the program's start-up to its first painted window against a minimal Qt window
# program built the same way, whole process against whole process, on the offscreen
# platform (or the display in $DISPLAY with PLATFORM=xcb). The target is a ratio,
# ours / baseline, of at most 1.5 offscreen and 1.35 on a display, where both spend more
# on the display itself: the rest is the window's own text and controls, which the
# minimal window does not draw. Then the program with 20,000 products against the same
# program with none: at most 1.3.
#
#   bench/startup-bench.sh [BUILD_FOLDER]     (default: build; RUNS=n pairs, default 15)
set -euo pipefail
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
programs=$(cd "${1:-$here/../build}" && pwd)/bench
runs=${RUNS:-15}
for program in startup_program startup_minimal store_bench_inputs; do
  [[ -x "$programs/$program" ]] || { echo "missing $programs/$program: build first" >&2; exit 2; }
done
export QT_QPA_PLATFORM=${PLATFORM:-offscreen}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The program keeps its storage folder beside itself: start it from a copy in $work,
# with a few products to list.
cp "$programs/startup_program" "$work/"
mkdir -p "$work/baobeishuju/"{600000000001,600000000002,600000000003}
# The same program beside a store of 20,000 products, and beside an empty one.
for store in many empty; do
  mkdir -p "$work/$store/baobeishuju"
  cp "$programs/startup_program" "$work/$store/"
done
"$programs/store_bench_inputs" folders "$work/many/baobeishuju" 20000

ours_startup() { "$work/startup_program"; }
baseline_startup() { "$programs/startup_minimal"; }
ours_products() { "$work/many/startup_program"; }
baseline_products() { "$work/empty/startup_program"; }

source "$here/pairs.sh"
header
target=$([[ $QT_QPA_PLATFORM == offscreen ]] && echo 1.5 || echo 1.35)
compare "start-up to first window (minimal Qt)" startup "$target" "$runs"
compare "20,000 products (none)" products 1.3 "$runs"
