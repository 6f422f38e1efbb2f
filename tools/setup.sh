#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds, and then runs the program or the tests.
#   tools/setup.sh run    build and start lumora (run --sim: with the simulated processor)
#   tools/setup.sh test   build and run every test
#   tools/setup.sh asan   the tests again under AddressSanitizer and UndefinedBehaviorSanitizer
#   tools/setup.sh tsan   the threaded tests under ThreadSanitizer
# With LUMORA_WERROR=1 in the environment the program's tree fails on any compiler warning.
set -euo pipefail
mode=${1:-test}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

# shellcheck source=tools/install-missing.sh
source "$root/tools/install-missing.sh"
install_missing cmake ninja-build g++ pkg-config qt6-base-dev libhidapi-dev libcjson-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation2 fonts-wqy-microhei \
  fonts-dejavu-core iputils-ping qt6-translations-l10n ccache

# build DIR [cmake options...]; target=NAME before it builds one target instead of all. CMake
# picks up ccache by itself where it is installed.
build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "${target:-all}"
}

# The program's own tree keeps -O2 (the benchmarks run in it) with line tables only: a backtrace
# needs no more, and it builds a quarter faster than full debug information. Run and test use
# the same flags, so neither rebuilds the other's tree. Warnings fail the build only with
# LUMORA_WERROR=1 (CI sets it); the option is always passed, so a tree once built with it does
# not keep it for a later run or test without it.
werror=OFF
[ "${LUMORA_WERROR:-0}" = 1 ] && werror=ON
plain_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DLUMORA_WERROR=$werror")

# The sanitizer trees are built for their reports: -O1 is what the sanitizers advise, and line
# tables are all a report's stack needs; both build much faster than -O2 with full debug info.
sanitizer_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG")

export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp"
case "$mode" in
  run)
    # Only the two programs: the tests and benchmarks are the test command's to build.
    cmake -S "$root" -B "$root/build" -G Ninja "${plain_flags[@]}" >/dev/null
    cmake --build "$root/build" -j "$jobs" --target lumora lumora-sim
    rule=$root/res/udev/70-lumora.rules
    if [ -d /etc/udev/rules.d ] && ! cmp -s "$rule" /etc/udev/rules.d/70-lumora.rules; then
      "${sudo_cmd[@]}" install -m 644 "$rule" /etc/udev/rules.d/70-lumora.rules
      command -v udevadm >/dev/null && "${sudo_cmd[@]}" udevadm control --reload-rules || true
    fi
    [ "${2:-}" = --sim ] && exec bash "$root/tools/run-with-sim.sh" "$root/build"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "lumora opens a window and needs a display (DISPLAY or WAYLAND_DISPLAY)" >&2
      exit 1
    fi
    exec "$root/build/app/lumora"
    ;;
  test)
    build "$root/build" "${plain_flags[@]}"
    ctest --test-dir "$root/build" --output-on-failure -j "$jobs"
    ;;
  asan)
    build "$root/build-asan" -DLUMORA_SANITIZE=address,undefined -DLUMORA_BENCH=OFF \
      "${sanitizer_flags[@]}"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
    ;;
  tsan)
    # Only the executables of the threaded tests, which are all this tree runs.
    target=lumora_label_threads build "$root/build-tsan" -DLUMORA_SANITIZE=thread -DLUMORA_BENCH=OFF \
      -DLUMORA_GUI=OFF "${sanitizer_flags[@]}"
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
      ctest --test-dir "$root/build-tsan" --output-on-failure -j "$jobs" -L threads
    ;;
  *)
    echo "usage: $0 run|test|asan|tsan" >&2
    exit 2
    ;;
esac
