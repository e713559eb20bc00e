#!/usr/bin/env bash
# Builds the Debian package and installs it with apt-get (as root or through sudo): the program,
# its menu entry, icon and schedule file type.
set -euo pipefail
cd "$(dirname "$0")/.."
package=$(bash scripts/package.sh)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$package"
echo "Installed $(basename "$package"): start it from the menu or with: kelvaro2"
