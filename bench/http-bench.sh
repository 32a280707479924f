#!/usr/bin/env bash
# Builds and runs the HTTP fetch benchmark: HttpAccess against the curl tool.
#   bench/http-bench.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target http_fetch_bench
build/bench/http_fetch_bench "$@"
