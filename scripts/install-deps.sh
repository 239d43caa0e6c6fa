#!/bin/sh
# Installs the Debian 12 packages the build, the tests and the program need, when any is missing.
# As root it runs apt-get; otherwise it prints the one line to run and fails.
set -eu
PACKAGES="cmake ninja-build g++ pkgconf ccache lld \
qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql postgresql qt6-serialport-dev qt6-translations-l10n \
libgtest-dev libgmock-dev libbenchmark-dev \
libxlsxwriter-dev libminizip-dev libzint-dev libzip-dev libpugixml-dev \
sqlite3 fonts-dejavu-core fonts-liberation2 cups-client xvfb xauth x11-utils x11-apps imagemagick poppler-utils"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

line="apt-get update && apt-get install -y --no-install-recommends$missing"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  $line" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing
