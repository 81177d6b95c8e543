// The core's areas are floors: an area's files include only their own area and the areas
// below it, so that each area can be read, tested and changed with what is under it alone.
// This reads every quoted include under core/src and core/include/vorlane, names the area of
// the including file and of the included one, and lists each include that runs up.
//   node scripts/core-floors.mjs [checkout]   exit 0 when no include runs up, 1 otherwise
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// Bottom first. Where two areas need nothing of each other their order is the one that reads
// best; where one includes the other it must come later.
export const FLOORS = [
  'model',      // value, record, JSON text, the page's text measures
  'dates',
  'labels',     // the text tables and the interface language
  'params',
  'entities',   // the schemas, their fields and their validators
  'text',       // the lists' collation
  'filters',
  'engine',     // rule registry, executor, transaction
  'calc',       // money, price chain, totals, due dates
  'validation',
  'relations',  // the relation configuration
  'store',
  'catalogues',
  'rules',
  'save',
  'locks',
  'services',
  'reports',
  'api',
  'board',
  'editing',
  'lines',
  'lists',
  'planning',
  'sync',
  'tables',
  'views',
];

const SOURCE = /\.(c|cc|cpp|h|hh|hpp|inc)$/;
const INCLUDE = /^\s*#\s*include\s+"([^"]+)"/;

function* filesUnder(dir) {
  if (!fs.existsSync(dir)) return;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* filesUnder(full);
    else if (SOURCE.test(entry.name)) yield full;
  }
}

// The area of a file: the first folder under core/src or core/include/vorlane; none for a
// file at their top (version.hpp) or elsewhere.
function areaOf(roots, file) {
  for (const root of roots) {
    const rel = path.relative(root, file);
    if (rel.startsWith('..') || path.isAbsolute(rel)) continue;
    const parts = rel.split(path.sep);
    return parts.length > 1 ? parts[0] : null;
  }
  return null;
}

// The file an include names: "vorlane/<area>/..." from the public headers; otherwise the
// path beside the including file, then from core/src (the core's private include root).
// A name found nowhere (a generated header, a library's) has no area.
function resolve(checkout, from, name) {
  const src = path.join(checkout, 'core/src');
  const include = path.join(checkout, 'core/include');
  if (name.startsWith('vorlane/')) return path.join(include, name);
  for (const candidate of [path.resolve(path.dirname(from), name), path.join(src, name)])
    if (fs.existsSync(candidate)) return candidate;
  return null;
}

// Every include that runs up or sideways into an area with no floor:
// [{from, line, fromArea, toArea, reason}].
export function findUpIncludes(checkout, floors = FLOORS) {
  const roots = [path.join(checkout, 'core/src'), path.join(checkout, 'core/include/vorlane')];
  const level = new Map(floors.map((area, i) => [area, i]));
  const found = [];
  for (const root of roots)
    for (const file of filesUnder(root)) {
      const fromArea = areaOf(roots, file);
      if (!fromArea) continue;
      const lines = fs.readFileSync(file, 'utf8').split('\n');
      lines.forEach((text, i) => {
        const match = INCLUDE.exec(text);
        if (!match) return;
        const target = resolve(checkout, file, match[1]);
        const toArea = target && areaOf(roots, target);
        if (!toArea || toArea === fromArea) return;
        const where = { from: path.relative(checkout, file), line: i + 1, fromArea, toArea };
        if (!level.has(fromArea)) found.push({ ...where, reason: `the area ${fromArea} has no floor` });
        else if (!level.has(toArea)) found.push({ ...where, reason: `the area ${toArea} has no floor` });
        else if (level.get(toArea) > level.get(fromArea)) found.push({ ...where, reason: 'runs up' });
      });
    }
  return found;
}

// The folder arrows among them: one per (from area, to area) pair.
export function folderArrows(found) {
  return [...new Set(found.map((f) => `${f.fromArea} -> ${f.toArea}`))].sort();
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const checkout = path.resolve(process.argv[2] ?? path.join(path.dirname(fileURLToPath(import.meta.url)), '..'));
  const found = findUpIncludes(checkout);
  for (const f of found) console.log(`${f.from}:${f.line}: ${f.fromArea} includes ${f.toArea}: ${f.reason}`);
  const arrows = folderArrows(found);
  console.log(`${arrows.length} folder arrows up in the core (${found.length} includes)`);
  for (const arrow of arrows) console.log(`  ${arrow}`);
  process.exitCode = found.length ? 1 : 0;
}
