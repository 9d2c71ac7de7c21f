#!/usr/bin/env bash
# The program driven through the accessibility bus (AT-SPI) on a real X server, as a screen
# reader would: log in, open the protection window by the large button's name.
#   atspi_smoke.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
source "$src/tests/app/atspi_session.sh"

drive_program 60 "$src/tests/app/atspi_drive.py" "$password"
