#!/bin/bash
# Builds every libFuzzer target tests/fuzz/fuzz_*.cpp with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, apart from the normal build.
# usage: tests/fuzz/build.sh [OUT_DIR]        (default build/fuzz; targets land in OUT_DIR)
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mkdir -p "${1:-$src/build/fuzz}" && cd "${1:-$src/build/fuzz}" && pwd)
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$src" -B "$out/lib" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELANTO_TESTS=OFF -DVELANTO_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS=$flags -fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$out/lib" -j2 --target velanto_archive velanto_crypto velanto_net velanto_platform
for target in "$src"/tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$target" .cpp)
  clang++ -std=c++20 -g -O1 $flags -fsanitize=fuzzer -I"$src" -I"$src/platform/posix" "$target" \
    "$out/lib/archive/libvelanto_archive.a" \
    "$out/lib/crypto/libvelanto_crypto.a" "$out/lib/net/libvelanto_net.a" "$out/lib/platform/libvelanto_platform.a" -lisal -lz -lbz2 -llzma -lzstd -lgcrypt -lgpg-error -lgnutls -lpthread -o "$out/$name"
  echo "built $out/$name"
done
