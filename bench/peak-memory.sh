#!/bin/sh
# Peak memory (resident set, /usr/bin/time -v) of the game's three ways to run, on one core of
# the software renderer as a phone-sized budget is read: a scripted playthrough drawn offscreen,
# a shot of the arena and of the garage, and a headless match. The aims: play and shot at most
# 150 MB, sim at most 64 MB, for one match and for a long batch (BATCH_MATCHES, 1000 by default:
# about six minutes on one core), whose memory must not grow with its matches. CORE picks the
# core it runs on (0 by default), so that measurements running at once keep out of each other's way.
#   bench/peak-memory.sh [build/ci/src/crumple]
set -eu
crumple=${1:-build/ci/src/crumple}
batch=${BATCH_MATCHES:-1000}
core=${CORE:-0}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LP_NUM_THREADS=0

peak() {
    label=$1
    shift
    if ! /usr/bin/time -v -o "$work/time" taskset -c "$core" "$@" >"$work/out" 2>&1; then
        echo "$label: failed" >&2
        cat "$work/out" >&2
        exit 1
    fi
    kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time")
    seconds=$(sed -n 's/^[[:space:]]*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
    printf '%-40s %6d MB peak  %s wall\n' "$label" $((kb / 1024)) "$seconds"
}

peak "play --script WholeGame --offscreen" "$crumple" --data-dir "$work/data" play \
    --script "$here/../tests/playthroughs/WholeGame.script" --offscreen
peak "shot (Arena, 3 s)" "$crumple" shot --out "$work/arena.png"
peak "shot --time 0 (Arena)" "$crumple" shot --time 0 --out "$work/arena0.png"
peak "shot --scene Garage" "$crumple" shot --scene Garage --out "$work/garage.png"
peak "sim --matches 1 --seed 1" "$crumple" --data-dir "$work/data" sim --matches 1 --seed 1
peak "sim --matches $batch --seed 1" "$crumple" --data-dir "$work/data" sim --matches "$batch" --seed 1
