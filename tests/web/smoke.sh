#!/usr/bin/env bash
# The browser smoke check, by hand: ./dev web && tests/web/smoke.sh [out.png]
# Installs Debian's chromium (as root, or with sudo) and the pinned
# puppeteer-core into tests/web/node_modules when they are missing.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -x /usr/bin/chromium ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends chromium
fi
# puppeteer's own browser download cannot work here: it drives the installed chromium.
[ -d node_modules/puppeteer-core ] || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
exec node smoke.mjs "$@"
