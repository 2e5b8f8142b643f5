#!/usr/bin/env bash
# Configures and builds the game in BUILD_DIR with any extra CMake arguments
# (a --preset=NAME of CMakePresets.json among them, say); KLIMBO_TARGET names
# the targets to build, separated by spaces, instead of everything.
# Usage: [KLIMBO_TARGET="klimbo ..."] scripts/configure.sh BUILD_DIR [CMAKE_ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
# shellcheck disable=SC2086 # one word per target
cmake --build "$build" --parallel ${KLIMBO_TARGET:+--target $KLIMBO_TARGET}
