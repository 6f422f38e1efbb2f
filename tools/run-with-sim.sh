#!/usr/bin/env bash
# Starts the simulated processor on a free port of 127.0.0.1 and the program pointed at it, with a
# settings folder of its own (BUILD/sim-config), so your own settings are never touched. The
# folder keeps the language and file folders between tries; only its [Network] group is rewritten
# each time. The simulator stops when the program ends.
#   tools/run-with-sim.sh [BUILD]     BUILD: the build folder (default build)
# tools/setup.sh run --sim builds both programs first and then runs this.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
lumora=$build/app/lumora
sim=$build/tools/sim/lumora-sim
for exe in "$lumora" "$sim"; do
  [ -x "$exe" ] || { echo "run-with-sim: $exe is not built (tools/setup.sh run --sim)" >&2; exit 1; }
done
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run-with-sim: lumora opens a window and needs a display (DISPLAY or WAYLAND_DISPLAY)" >&2
  exit 1
fi

coproc SIM { exec "$sim" --port 0; }
sim_pid=$SIM_PID
trap 'kill "$sim_pid" 2>/dev/null || true' EXIT
# The simulator names its port on its first line.
line=
read -r -t 10 line <&"${SIM[0]}" || true
port=${line##* port }
case "$port" in
  '' | *[!0-9]*) echo "run-with-sim: the simulator did not start: $line" >&2; exit 1 ;;
esac
echo "lumora-sim on 127.0.0.1 port $port"

config=$build/sim-config
ini=$config/Vantrel/VantrelV2.ini
mkdir -p "$(dirname "$ini")"
touch "$ini"
# Every other group stays as the program wrote it; [Network] is replaced, never added twice.
awk '/^\[/ { skip = ($0 == "[Network]") } !skip' "$ini" >"$ini.new"
printf '[Network]\nAddress=127.0.0.1\nPort=%s\n' "$port" >>"$ini.new"
mv "$ini.new" "$ini"

XDG_CONFIG_HOME=$config "$lumora"
