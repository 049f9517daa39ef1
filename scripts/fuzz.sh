#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build directory and fuzzes the blocked-page HTTP request
# parser for a bounded time: `scripts/fuzz.sh [seconds]` (60 by default). Not part of the test command or CI.
# Findings (crash-*, timeout-*, oom-* files) land in the build directory's findings folder; the growing corpus is
# kept there too, so later runs start from what earlier ones found.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUORVANE_FUZZ_BUILD_DIR:-$root/build/fuzz}"
seconds="${1:-60}"
jobs="${QUORVANE_JOBS:-$(nproc)}"

"$root/scripts/install-dependencies.sh"
if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
    echo "Installing: clang libclang-rt-14-dev"
    if [[ $(id -u) -ne 0 ]]; then sudo=sudo; else sudo=; fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target blocked-page-http-request-fuzzer

corpus="$build/corpus/blocked-page-http-request"
findings="$build/findings/blocked-page-http-request"
mkdir -p "$corpus" "$findings"
cp -n "$root/tests/fuzz/corpus/blocked-page-http-request/"* "$corpus/"
# Seeds at the parser's size limits (a 16,384-byte header block, then with a 65,536-byte body: 81,924 bytes in
# all), which mutation alone grows towards only slowly.
prefix='POST /interruption/action HTTP/1.1\r\nContent-Length: 65536\r\nX-Pad: '
pad=$((16384 - $(printf "$prefix" | wc -c)))
if [[ ! -e "$corpus/largest-header-block.http" ]]; then
    { printf "$prefix"; head -c "$pad" /dev/zero | tr '\0' p; printf '\r\n\r\n'; } >"$corpus/largest-header-block.http"
fi
if [[ ! -e "$corpus/largest-request.http" ]]; then
    { cat "$corpus/largest-header-block.http"; head -c 65536 /dev/zero | tr '\0' b; } >"$corpus/largest-request.http"
fi

# Inputs may run past the parser's 81,924-byte cap, so the refusals at and beyond it are reached.
"$build/tests/fuzz/blocked-page-http-request-fuzzer" "$corpus" \
    -dict="$root/tests/fuzz/blocked-page-http-request.dict" \
    -max_len=90000 -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/"
