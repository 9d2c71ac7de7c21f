#!/usr/bin/env bash
# The whole update on the demo's layout: the demo home with its product hosts served on free
# loopback ports, the program on a real X server, driven over the accessibility bus from the
# login through a full update run and back to the main window.
#   update_flow.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
source "$src/tests/app/atspi_session.sh"

# One server per host, each on a port the system picks, named in the program's configuration.
for name in web update download; do
    /usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$home/servers/$name" \
        >"$home/logs/$name.log" 2>&1 &
    pids+=($!)
done
for i in 0 1 2; do
    name=$(echo web update download | cut -d' ' -f$((i + 1)))
    port=""
    for _ in $(seq 50); do
        port=$(grep -o 'port [0-9]*' "$home/logs/$name.log" | head -1 | cut -d' ' -f2 || true)
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "the $name host did not start" >&2; exit 1; }
    sed -i "s/^$name=.*/$name=127.0.0.1:$port/" "$home/app/orvalin.ini"
done

drive_program 120 "$src/tests/app/update_drive.py" "$password" "$home/app"
