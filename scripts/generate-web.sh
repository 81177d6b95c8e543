#!/usr/bin/env bash
# Writes the page's generated TypeScript (entity constants, text tables, catalogues, the desktop
# bridge's commands) from the committed data: every generator in core/tools/gen/ is run with
# --ts <dir>, then the bridge's from the host's command manifest; then, from the built core,
# the rule documents and the typed module of its operations (web/src/core/ops.generated.ts).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/web/src/generated"
mkdir -p "$out"
shopt -s nullglob
for gen in "$root"/core/tools/gen/*.mjs; do
  node "$gen" --ts "$out"
done
node "$root/desktop/tools/bridge_types.mjs" --ts "$out"
# The rule viewer's documents, from the rules the built core registers.
(cd "$root/web" && node tools/generateRuleDocuments.mjs)
# The typed functions of the core's operations, from the signatures of its op table.
(cd "$root/web" && node tools/generateCoreOps.mjs)
