#!/usr/bin/env bash
# Configures and builds the game in BUILD_DIR with any extra CMake arguments;
# KLIMBO_TARGET names one target to build instead of everything.
# Usage: [KLIMBO_TARGET=klimbo] scripts/configure.sh BUILD_DIR [CMAKE_ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" --parallel ${KLIMBO_TARGET:+--target "$KLIMBO_TARGET"}
