#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang into build-fuzz/ and runs each for SECONDS
# (default 30) from its seed corpus in tests/fuzz/corpus/. New inputs the fuzzer finds go
# to build-fuzz/corpus/, never into the repository. Any finding fails the run.
#   scripts/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(inifile datetime sqlparams)

scripts/install-deps.sh
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    # Named, so that the package lists are brought up to date first.
    scripts/install-deps.sh clang libclang-rt-14-dev
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKUVENTA_FUZZ=ON
cmake --build build-fuzz --parallel

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# No allocation stacks: unwinding through Qt's frameless code gives ever new "stacks" whose
# store grows without end, taking most of the time and gigabytes in a long run. A finding
# is re-run from its artifact without this to see where its memory came from.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=0}
for name in "${harnesses[@]}"; do
    mkdir -p "build-fuzz/corpus/$name"
    echo "== fuzz_$name for ${seconds}s"
    status=0
    build-fuzz/tests/fuzz/fuzz_$name -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/fuzz_$name-" \
        "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name" > "build-fuzz/fuzz_$name.log" 2>&1 ||
        status=$?
    grep -E "^(stat::number_of_executed_units|SUMMARY|INFO: Seed)|ERROR|Done" "build-fuzz/fuzz_$name.log" || true
    if [ "$status" -ne 0 ]; then
        tail -40 "build-fuzz/fuzz_$name.log"
        exit "$status"
    fi
done
