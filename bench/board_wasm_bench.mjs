#!/usr/bin/env node
// Placement of a board page as the page asks for it: the page record sent to the WebAssembly
// core as JSON and the cells read back (`placeBoardPage`), for a page holding all 63 modules
// (no stored cells) and the 22 tiles of the dashboard at 9 columns; then a drop on that page
// (`dropBoardItem`: placement, positions written in, the whole layout back). Best of 200.
//   node bench/board_wasm_bench.mjs [wasm dir]   (default: build-wasm/wasm)
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const dir = path.resolve(process.argv[2] ?? path.join(root, 'build-wasm/wasm'));
const factory = (await import(pathToFileURL(path.join(dir, 'vorlane_core.mjs')).href)).default;
const core = await factory({ wasmBinary: await readFile(path.join(dir, 'vorlane_core.wasm')) });

const call = (op, args) => {
  const answer = JSON.parse(core.call(op, JSON.stringify(args)));
  if (!answer.ok) throw new Error(`${op}: ${answer.error.message}`);
  return answer.value;
};

const layout = call('DEFAULT_BOARD_LAYOUT', []);
const page = { ...layout.pages[1], hiddenIcons: [] };
const full = { ...layout, pages: [page], activePage: 0 };

function best(label, fn) {
  let min = Infinity;
  let last;
  for (let i = 0; i < 200; i += 1) {
    const t0 = performance.now();
    last = fn();
    min = Math.min(min, performance.now() - t0);
  }
  console.log(`${label}: best ${min.toFixed(3)} ms`);
  return last;
}

const placement = best('placeBoardPage, 63 modules + 22 tiles at 9 columns, JSON both ways', () => call('placeBoardPage', [page, 9]));
const placed = Object.keys(placement.modules).length + Object.keys(placement.tiles).length;
if (placed !== 85) throw new Error(`placed ${placed} items instead of 85`);
best('dropBoardItem on that page (placement, positions written in, layout back)', () =>
  call('dropBoardItem', [full, { columns: 9 }, 'module:clients', { col: 0, row: 30 }]));
