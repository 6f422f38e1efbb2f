#!/usr/bin/env bash
# Builds the fuzz tree (clang, libFuzzer, ASan/UBSan on our own libraries as well as on each
# harness) and runs every fuzz target for SECONDS (default 60) from a copy of its checked-in
# corpus, with its dictionary when it has one. Prints one line per target: runs, runs/s,
# coverage, findings.
#   tools/fuzz.sh [SECONDS]
#   FUZZ_JOBS=N  how many targets run at once (default 3; the machine is shared)
#   FUZZ_ONLY="a b"  run only these targets
#   ASAN_OPTIONS     as for any ASan program (default quarantine_size_mb=32)
# Findings (crash-, leak-, timeout-, oom- files) are left in build-fuzz/findings/TARGET/ and
# the grown corpus in build-fuzz/corpus/TARGET/; the run exits 1 when there is a finding.
set -euo pipefail
seconds=${1:-60}
jobs=${FUZZ_JOBS:-3}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tree=$root/build-fuzz

# Debian 12's clang is 14; libFuzzer and the sanitizer runtimes come in libclang-rt-14-dev.
# shellcheck source=tools/install-missing.sh
source "$root/tools/install-missing.sh"
install_missing cmake ninja-build clang-14 libclang-rt-14-dev g++ pkg-config qt6-base-dev \
  libhidapi-dev libcjson-dev libgtest-dev libgmock-dev

# A fuzz target is named after its folder under tests/fuzz/.
targets=()
for d in "$root"/tests/fuzz/*/; do
  name=$(basename "$d")
  [ -f "$d/CMakeLists.txt" ] || continue
  if [ -n "${FUZZ_ONLY:-}" ] && [[ " $FUZZ_ONLY " != *" $name "* ]]; then continue; fi
  targets+=("$name")
done

launcher=()
command -v ccache >/dev/null &&
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$tree" -G Ninja -DLUMORA_FUZZ=ON \
  -DLUMORA_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$tree" -j "$(nproc)" --target "${targets[@]}"

# One target: a fresh copy of its corpus, then libFuzzer for the given time.
run_one() {
  local name=$1 src=$root/tests/fuzz/$1
  local exe=$tree/tests/fuzz/$name/$name corpus=$tree/corpus/$name findings=$tree/findings/$name
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  cp "$src"/corpus/* "$corpus"/
  local dict=()
  [ -f "$src/dict" ] && dict=(-dict="$src/dict")
  "$exe" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$tree/findings/$name.log" 2>&1 || true
}
export -f run_one
export root tree seconds
# A smaller quarantine than ASan's 256 MiB: the targets free many 4 KiB filters and 256 KiB images
# per input, and cycling through the large one spends their time in page faults.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32}
mkdir -p "$tree/findings"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

status=0
printf '%-16s %12s %8s %7s %9s\n' target runs runs/s cov findings
for name in "${targets[@]}"; do
  log=$tree/findings/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -o ' cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  found=$(find "$tree/findings/$name" -type f \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  [ "$found" -eq 0 ] || status=1
  # A target that printed no statistics did not run (it failed to start or was killed).
  [ -n "$runs" ] || status=1
  printf '%-16s %12s %8s %7s %9s\n' "$name" "${runs:-?}" "${rate:-?}" "${cov:-?}" "$found"
done
exit $status
