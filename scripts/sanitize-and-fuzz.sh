#!/usr/bin/env bash
# One clang build carrying AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer and
# fuzzing coverage: the whole test suite once more under the sanitizers, then every libFuzzer
# target for a bounded time (FUZZ_SECONDS each, default 45). Findings are kept as
# regression inputs in fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-45}

# Without a symbolizer the stacks are bare addresses, so the suppressions that name functions
# match nothing and every leak report is noise.
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
if [[ ! -x $symbolizer ]]; then
  echo "The sanitizer suite needs $symbolizer (package llvm-14): run scripts/install-deps.sh" >&2
  exit 1
fi

# The programs the tests start run as other users too (nobody), and the clone may sit where
# they cannot read (/root): the suppressions and the logs live in a folder every user reaches.
shared=$(mktemp -d /tmp/brovik-sanitizers.XXXXXX)
trap 'rm -rf "$shared"' EXIT
chmod 755 "$shared"
cp scripts/leak-suppressions.txt "$shared/"
chmod 644 "$shared/leak-suppressions.txt"
logs=$shared/logs
mkdir "$logs"
chmod 1777 "$logs"

# Reports go to one file per process, never into the stderr a test reads line by line; a
# report still fails its test through the process's status, and the suite through the check
# of the logs below.
# intercept_tls_get_addr=0: this clang's runtime takes the 16 bytes before a thread's dynamic
# TLS block for a header giving the block's bounds, a layout today's glibc no longer has.
# What lies there is its own allocator's chunk header, so a block the main thread allocated
# at offset 16 of a page "starts" at a small unmapped address, and the leak checker crashes
# scanning it ("Tracer caught signal 11"): the embedded database engine's blocks, now and then.
export ASAN_SYMBOLIZER_PATH=$symbolizer
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0:log_path=$logs/asan:log_exe_name=1"
# Leaks are reported, but for the third-party ones named in the suppressions file.
export LSAN_OPTIONS="suppressions=$shared/leak-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$logs/ubsan:log_exe_name=1"

# Prints every report the processes left and fails when there is one.
check_logs() {
  local found=0
  for log in "$logs"/*; do
    [[ -e $log ]] || continue
    found=1
    echo "== sanitizer report: $(basename "$log")"
    cat "$log"
  done
  ((found == 0))
}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROVIK_FUZZ=ON -DBROVIK_TESTS=ON \
  -DBROVIK_BENCH=OFF >/dev/null
cmake --build build-fuzz
status=0
(
  cd build-fuzz
  ctest --output-on-failure -j2
) || status=$?
check_logs || status=1
((status == 0)) || exit "$status"

for fuzzer in build-fuzz/bin/*_fuzz; do
  name=$(basename "$fuzzer")
  corpus=fuzz/corpus/$name
  mkdir -p "$corpus"
  work=$(mktemp -d)
  echo "== $name: ${seconds}s"
  # Seeds and earlier findings first (read-only), new inputs into a scratch folder. A fuzzer's
  # findings are its own output: its reports go to its stderr.
  ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0" UBSAN_OPTIONS=print_stacktrace=1 \
    "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$corpus/crash-" "$work" "$corpus" 2>&1 | tail -n 4
  rm -rf "$work"
done
