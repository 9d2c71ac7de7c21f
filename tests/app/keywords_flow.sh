#!/usr/bin/env bash
# Keywords and history on the demo's layout: the demo home with its mail server (STARTTLS with
# the demo's certificate) on a free loopback port, the program on a real X server, driven over
# the accessibility bus from the login through the keyword and history windows.
#   keywords_flow.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
source "$src/tests/app/atspi_session.sh"

/usr/bin/python3 "$src/tests/support/smtp_server.py" --user parent --password demo \
    --cert "$home/mail/cert.pem" --key "$home/mail/key.pem" --log "$home/logs/mail.jsonl" \
    >"$home/logs/mail-port" 2>"$home/logs/mail-server.log" &
pids+=($!)
port=""
for _ in $(seq 100); do
    port=$(head -1 "$home/logs/mail-port" 2>/dev/null || true)
    [ -n "$port" ] && break
    sleep 0.2
done
[ -n "$port" ] || { echo "the mail server did not start" >&2; exit 1; }
sed -i "s/^port=.*/port=$port/" "$home/app/orvalin.ini"

# A record of 50 MB as the history's second: the window must answer the accessibility bus
# promptly all the same, and the file keep the record whole through a deletion.
/usr/bin/python3 - "$home/app/jl.wvh" <<'EOF'
import sys
path = sys.argv[1]
with open(path, "rb") as f:
    first, rest = f.read().split(b"\r\n", 1)
with open(path, "wb") as f:
    f.write(first + b"\r\n" + "超长记录 ".encode("gbk") + b"x" * (50 << 20) + b"\r\n" + rest)
EOF

drive_program 120 "$src/tests/app/keywords_drive.py" "$password" "$home/app" "$home/logs/mail.jsonl"
