#!/usr/bin/env bash
# Runs the browser tests (or, with --bench, the browser measurements) of the web build.
#   tools/web/test.sh NATIVE_BUILD_DIR WEB_BUILD_DIR [--bench]
# puppeteer-core comes from npm at the version the lock file pins, installed once
# under WEB_BUILD_DIR/npm.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
native=$(realpath "${1:?usage: test.sh NATIVE_BUILD_DIR WEB_BUILD_DIR [--bench]}")
web=$(realpath "${2:?usage: test.sh NATIVE_BUILD_DIR WEB_BUILD_DIR [--bench]}")
shift 2

npm_dir="$web/npm"
if ! cmp -s "$here/package-lock.json" "$npm_dir/package-lock.json" || [[ ! -d "$npm_dir/node_modules/puppeteer-core" ]]; then
  rm -rf "$npm_dir"
  mkdir -p "$npm_dir"
  cp "$here/package.json" "$here/package-lock.json" "$npm_dir/"
  (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) \
    || { echo "web-test: npm could not install puppeteer-core" >&2; rm -rf "$npm_dir"; exit 1; }
fi

# The whole run has a time limit, whatever hangs.
exec timeout --kill-after=10 900 node "$here/test.cjs" --native "$native/kalovra" --site "$web/site" \
  --modules "$npm_dir/node_modules" --work "$web/test" "$@"
