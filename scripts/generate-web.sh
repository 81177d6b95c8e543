#!/usr/bin/env bash
# Writes the page's generated TypeScript (entity constants, text tables, catalogues) from the
# committed data: every generator in core/tools/gen/ is run with --ts <dir>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/web/src/generated"
mkdir -p "$out"
shopt -s nullglob
for gen in "$root"/core/tools/gen/*.mjs; do
  node "$gen" --ts "$out"
done
