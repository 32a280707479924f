#!/usr/bin/env bash
# Times backing up every record into one zip, and restoring it into an empty store,
# against Info-ZIP over the same folder, whole process against whole process: 1,000
# products with three records of 100 KB each (about 300 MB), warm in the page cache.
# The backup runs against `zip -qr -6` (the same deflate level), the restore against
# `unzip -q` into an empty folder; then the peak memory above the same program idle.
#
#   bench/backup-bench.sh [BUILD_FOLDER]     (default: build; RUNS=n pairs, default 5)
#
# Targets: ours / Info-ZIP at most 1.3 each way, at most 64 MB above idle. The restore
# writes every file as an append does, flushed to the disk before it is renamed into
# place and the folder flushed after; unzip flushes nothing.
set -euo pipefail
export LC_ALL=C.UTF-8

here=$(cd "$(dirname "$0")" && pwd)
programs=$(cd "${1:-$here/../build}" && pwd)/bench
runs=${RUNS:-5}
for program in store_bench_inputs backup_bench; do
  [[ -x "$programs/$program" ]] || { echo "missing $programs/$program: build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/baobeishuju"
"$programs/store_bench_inputs" store "$work/baobeishuju" 1000
cat "$work"/baobeishuju/*/* >/dev/null  # into the page cache

# The backups replace their zip (zip would add to an old one); each restore goes into a
# new empty folder, all removed at the end, so that no run's time holds a removal.
ours_backup() { "$programs/backup_bench" backup "$work/baobeishuju" "$work/ours.zip"; }
baseline_backup() { (cd "$work" && zip -qr -6 base.zip.new baobeishuju && mv base.zip.new base.zip); }
ours_restore() {
  local into
  into=$(mktemp -d "$work/restored.XXXXXX")
  mkdir "$into/baobeishuju"
  "$programs/backup_bench" restore "$into/baobeishuju" "$work/ours.zip"
}
baseline_restore() { unzip -q "$work/base.zip" -d "$(mktemp -d "$work/restored.XXXXXX")"; }

source "$here/pairs.sh"
idle=$("$programs/backup_bench" --idle | awk '{ print $2 }')
ours_backup >/dev/null
baseline_backup
above=0
for operation in backup restore; do
  peak=$("ours_$operation" | sed -n 's/^peak \([0-9]*\) kB/\1/p')
  above=$((peak - idle > above ? peak - idle : above))
done
echo "zips: ours $(stat -c %s "$work/ours.zip") bytes, zip -6 $(stat -c %s "$work/base.zip") bytes"
echo
header
compare "backup (zip -qr -6)" backup 1.3 "$runs"
compare "restore into an empty store (unzip -q)" restore 1.3 "$runs"
verdict=MISSED
[[ $((above / 1024)) -le 64 ]] && verdict=met
echo "peak memory above idle: $((above / 1024)) MB  <= 64  $verdict"
