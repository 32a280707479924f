#!/usr/bin/env bash
# Builds and runs the HTTP fetch benchmark: HttpAccess against the curl tool. The
# second run keeps freed memory in the process (glibc tunables), which shows how much
# of the routine's time goes to the kernel handing out fresh pages for each 10 MB body.
#   bench/http-bench.sh [fetches]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target http_fetch_bench
build/bench/http_fetch_bench "$@"
echo "-- freed memory kept in the process:"
MALLOC_MMAP_THRESHOLD_=67108864 MALLOC_TRIM_THRESHOLD_=134217728 build/bench/http_fetch_bench "$@"
