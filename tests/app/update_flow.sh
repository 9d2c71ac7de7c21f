#!/usr/bin/env bash
# The whole update on the demo's layout: the demo home with its product hosts served on free
# loopback ports, the program on a real X server, driven over the accessibility bus from the
# login through a full update run and back to the main window. The demo's programs are
# signed and its configuration holds the key, so the run checks every signature.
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

grep -q '^publickey=RW' "$home/app/orvalin.ini" || { echo "the demo trusts no key" >&2; exit 1; }

drive_program 120 "$src/tests/app/update_drive.py" "$password" "$home/app"

# Each program was put in place only after its signature was fetched from its own host.
for fetched in "update:/tessal/ProgramNew.exe.sig" "update:/tessal/keyword.exe.sig" \
    "download:/tessalsetup.exe.sig"; do
    grep -q "\"GET ${fetched#*:} HTTP/1.[01]\" 200" "$home/logs/${fetched%%:*}.log" ||
        { echo "no signature fetched: $fetched" >&2; exit 1; }
done
for served in update/tessal/ProgramNew.exe update/tessal/keyword.exe download/tessalsetup.exe; do
    cmp -s "$home/servers/$served" "$home/app/${served##*/}" ||
        { echo "${served##*/} is not the signed one the host serves" >&2; exit 1; }
done
echo "signed: ProgramNew.exe, keyword.exe and tessalsetup.exe verified before use"
