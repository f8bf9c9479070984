#!/usr/bin/env bash
# Runs the browser tests (or, with --bench, the browser measurements) of the web build,
# with two more builds of the site to compare it with.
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
if [[ " $* " == *" --bench "* ]]; then
  exec timeout --kill-after=10 900 node "$here/test.cjs" --native "$native/kalovra" --site "$web/site" \
    --modules "$npm_dir/node_modules" --work "$web/test" "$@"
fi
# The same code linked again, and the site after a one-line change of the page.
sites="$web/test-sites"
timeout 600 "$here/build.sh" "$web" --site "$sites/again" --relink >"$sites.log" 2>&1 \
  && timeout 300 "$here/build.sh" "$web" --site "$sites/update" --note "a one-line change" >>"$sites.log" 2>&1 \
  || { cat "$sites.log" >&2; echo "web-test: cannot build the test's second sites" >&2; exit 1; }
exec timeout --kill-after=10 900 node "$here/test.cjs" --native "$native/kalovra" --site "$web/site" \
  --again "$sites/again" --update "$sites/update" --modules "$npm_dir/node_modules" --work "$web/test" "$@"
