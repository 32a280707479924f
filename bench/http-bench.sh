#!/usr/bin/env bash
# Builds and runs the HTTP fetch benchmark: HttpAccess against the curl tool, fetching
# the same 10 MB body from a loopback server.
#   bench/http-bench.sh [fetches]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANO_TESTS=ON >/dev/null
cmake --build build -j2 --target http_fetch_bench
build/bench/http_fetch_bench "$@"
