#!/usr/bin/env bash
# Builds and runs the HTTP fetch benchmark: HttpAccess against a minimal libcurl program,
# each a whole process, fetching the same 10 MiB body from a loopback server over HTTP
# and HTTPS; prints time ratios and peak memory for both.
#   bench/http-bench.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANO_TESTS=ON >/dev/null
cmake --build build --target http_fetch_bench
build/bench/http_fetch_bench "$@"
