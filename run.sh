#!/usr/bin/env bash
# Installs what is missing, builds the tool and the simulator (not the tests), then starts
# vorn-sim and the tool on it. `./run.sh -j N` (or JOBS=N ./run.sh) builds with N jobs (default:
# one per core); arguments after it go to vorn-manager, e.g. `./run.sh -j 4 --frame-log f.log`.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/jobs.sh
jobs_from_arguments "$@"
scripts/install-deps.sh
scripts/build.sh build vorn-manager vorn-sim

link_dir="${XDG_RUNTIME_DIR:-/tmp}/vorn"
mkdir -p "$link_dir"
# The tool opens the port remembered in init.cfg ("COMPORT=  N"), port 5 without it: the
# simulated unit waits on that one. The tool keeps init.cfg here when it is here, else in the
# user's configuration folder.
remembered=init.cfg
if [ ! -e init.cfg ]; then
  if [[ ${XDG_CONFIG_HOME:-} == /* ]]; then
    remembered=$XDG_CONFIG_HOME/vorn-manager/init.cfg
  elif [[ ${HOME:-} == /* ]]; then
    remembered=$HOME/.config/vorn-manager/init.cfg
  fi
fi
port=$(awk 'NR==1 {print $2}' "$remembered" 2>/dev/null || true)
[[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 255 ] || port=5
link="$link_dir/COM$port"

build/bin/vorn-sim --link "$link" --log "$link_dir/vorn-sim.log" &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done

build/bin/vorn-manager --device-format "$link_dir/COM%d" "${rest[@]}"
