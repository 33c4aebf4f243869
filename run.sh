#!/usr/bin/env bash
# Installs what is missing, builds, then starts vorn-sim and the tool on it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

link_dir="${XDG_RUNTIME_DIR:-/tmp}/vorn"
mkdir -p "$link_dir"
# The tool opens the port remembered in init.cfg ("COMPORT=  N"), port 5 without it: the
# simulated unit waits on that one.
port=$(awk 'NR==1 {print $2}' init.cfg 2>/dev/null || true)
[[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 255 ] || port=5
link="$link_dir/COM$port"

build/bin/vorn-sim --link "$link" --log "$link_dir/vorn-sim.log" &
sim=$!
trap 'kill "$sim" 2>/dev/null; wait "$sim" 2>/dev/null' EXIT
for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done

build/bin/vorn-manager --device-format "$link_dir/COM%d" "$@"
