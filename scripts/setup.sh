#!/usr/bin/env bash
# Installs the packages of scripts/packages.txt listed for the given purposes
# ("build", "test") that this machine does not have yet. Nothing is installed
# when everything is there already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wanted=" $* "
missing=()
while read -r purpose package _; do
    [[ -z ${purpose:-} || $purpose == \#* ]] && continue
    [[ $wanted == *" $purpose "* ]] || continue
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$package")
done <"$here/packages.txt"

((${#missing[@]})) || exit 0
echo "Installing Debian packages: ${missing[*]}"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
