#!/usr/bin/env bash
# Installs the packages of scripts/packages.txt listed for the given purposes
# ("build", "test", "package", "install-check") that this machine does not
# have yet. Nothing is installed when everything is there already. apt's own
# output goes to a log; the terminal gets one line a phase, with how far it
# has got.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
wanted=" $* "
missing=()
while read -r purpose package _; do
    [[ -z ${purpose:-} || $purpose == \#* ]] && continue
    [[ $wanted == *" $purpose "* && " ${missing[*]} " != *" $package "* ]] || continue
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$package")
done <"$here/packages.txt"

((${#missing[@]})) || exit 0

plural() { (($1 == 1)) && echo "$1 $2" || echo "$1 $2s"; }
echo "Klimbo! needs $(plural ${#missing[@]} "Debian package") that this machine does not have yet:"
echo "    ${missing[*]}" | fold -s -w 76 | sed 's/ *$//; 2,$s/^/    /'

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null; then
        echo "Installing them needs root: sudo may ask for your password."
        sudo -v && as_root=(sudo)
    fi
    if ((${#as_root[@]} == 0)); then
        cat >&2 <<EOF

They cannot be installed from here: you are not root, and sudo is not
available to you. Ask whoever looks after this machine to run, as root:

    apt-get update
    apt-get install --no-install-recommends ${missing[*]}

and then run this command again.
EOF
        exit 1
    fi
fi

log="$root/build/setup-apt.log"
mkdir -p "$(dirname "$log")"
: >"$log"
echo "apt's own output goes to $log"

# Reads apt's status lines and shows one line a phase: on a terminal with
# its figure updated in place, elsewhere (a CI log) with a figure added at
# every fifth of the way.
show_progress() {
    local download_label=$1 label="" kind value message percent next_mark=20
    finish() {
        [[ -n $label ]] || return 0
        if [[ -t 1 ]]; then printf '\r  %s... done\033[K\n' "$label"; else printf ' done\n'; fi
    }
    while IFS=: read -r kind _ value message; do
        local new
        case $kind in
        dlstatus) new=$download_label ;;
        pmstatus) new="Unpacking and setting up" ;;
        *) continue ;;
        esac
        if [[ $new != "${label%% [0-9]*}" ]]; then
            finish
            label=$new next_mark=20
            [[ $kind == dlstatus && $download_label == Downloading && $message =~ of\ ([0-9]+) ]] &&
                label+=" $(plural "${BASH_REMATCH[1]}" package)"
            [[ -t 1 ]] || printf '  %s...' "$label"
        fi
        percent=${value%%.*}
        if [[ -t 1 ]]; then
            printf '\r  %s... %3d%%' "$label" "$percent"
        else
            while ((percent >= next_mark && next_mark <= 100)); do
                printf ' %d%%' "$next_mark"
                next_mark=$((next_mark + 20))
            done
        fi
    done
    finish
}

# apt's status lines come out on standard output, everything else it and
# dpkg say goes to the log. sudo passes on no other descriptor.
apt() {
    local download_label=$1 status=0
    shift
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive sh -c 'exec apt-get -o APT::Status-Fd=3 "$@" 3>&1 1>&2' \
        apt-get "$@" 2>>"$log" | show_progress "$download_label" || status=$?
    if ((status)); then
        echo >&2
        echo "apt-get $1 failed. The end of $log:" >&2
        tail -n 15 "$log" | sed 's/^/    /' >&2
        exit "$status"
    fi
}

apt "Refreshing the package lists" update
apt Downloading install -y --no-install-recommends "${missing[@]}"
echo "The packages are installed."
