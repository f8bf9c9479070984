#!/usr/bin/env bash
# The web build scripts key their caches on their tools' versions. Each version probe, as
# the script writes it, runs a hundred times under pipefail against a tool that keeps
# writing after its first line, as emcc does: a probe that pipes it into a reader that
# stops early (head -1) makes the tool die of the broken pipe, and the build with it.
#   tests/tools/version_probes.sh SOURCE_DIR
set -euo pipefail
src=${1:?usage: version_probes.sh SOURCE_DIR}
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
for tool in emcc optipng cwebp; do
  cat > "$fake/$tool" <<'TOOL'
#!/bin/sh
echo "$(basename "$0") 9.9.9 (a stand-in)"
sleep 0.01
i=0
while [ $i -lt 100 ]; do echo "a line nobody asked for: $i"; i=$((i + 1)); done
TOOL
  chmod +x "$fake/$tool"
done
export PATH="$fake:$PATH"

failed=0
for spec in "tools/web/build-libs.sh:emcc --version" "tools/web/pack-assets.sh:optipng -v" \
            "tools/web/pack-assets.sh:cwebp -version"; do
  script=${spec%%:*} probe=${spec#*:}
  # The command substitution that runs the probe, exactly as the script has it.
  expr=$(grep -m 1 -oE "\\\$\\(${probe}[^)]*\\)" "$src/$script" || true)
  if [[ -z "$expr" ]]; then
    echo "FAIL $script: no \$(${probe} ...) found: the probe moved, so this test must follow it"
    failed=$((failed + 1))
    continue
  fi
  bad=0
  for _ in $(seq 100); do
    bash -c "set -euo pipefail; v=$expr; [[ \$v == *'9.9.9 (a stand-in)'* ]]" 2>/dev/null || bad=$((bad + 1))
  done
  if [[ $bad -eq 0 ]]; then
    echo "ok   $script: $expr, 100 of 100 runs"
  else
    echo "FAIL $script: $expr failed $bad of 100 runs"
    failed=$((failed + 1))
  fi
done
echo "$((3 - failed)) probes passed, $failed failed"
[[ $failed -eq 0 ]]
