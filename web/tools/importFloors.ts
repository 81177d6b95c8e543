// The page's floors, from the top: each file may import its own floor and the floors below
// it, never one above. A floor that reaches up ties a shared piece of code to one of its users
// and makes the lower floor untestable without the upper one; what is shared moves down, or
// is passed in as a prop, a registration or a callback.
import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';

/**
 * Each floor's folders (or files) under src, from the top. The entries (the page's main file,
 * the development harness and the root style sheet) stand above the shell; utils, config and
 * the generated tables sit at the bottom, below the core binding.
 */
export const FLOORS: readonly (readonly string[])[] = [
  ['main.tsx', 'dev', 'index.css', 'vite-env.d.ts'],
  ['shell'],
  ['screens'],
  ['modules'],
  ['kit'],
  ['data'],
  ['core'],
  ['utils', 'config', 'generated'],
];

/** The floor (0 at the top) of a path relative to src; null outside every floor. */
export function floorOf(path: string): number | null {
  const head = path.split('/')[0] ?? '';
  const index = FLOORS.findIndex((names) => names.includes(head));
  return index < 0 ? null : index;
}

// Static imports and re-exports (type-only ones too), dynamic imports and module mocks.
const IMPORT =
  /\b(?:import|export)\s+(?:type\s+)?(?:[\w*{}\s,$]*?\s*from\s*)?(['"])([^'"\n]+)\1|\bimport\(\s*(['"])([^'"\n]+)\3\s*\)|\bvi\.(?:mock|doMock|importActual)\(\s*(['"])([^'"\n]+)\5/g;

/** The module names a source text imports, in order. */
export function importsOf(text: string): string[] {
  const found: string[] = [];
  for (const match of text.matchAll(IMPORT)) found.push(match[2] ?? match[4] ?? match[6] ?? '');
  return found;
}

export interface UpwardImport {
  /** The importing file, relative to src. */
  file: string;
  /** The import as written. */
  name: string;
}

/** The relative imports of one file (path relative to src) that reach a floor above its own. */
export function upwardImports(file: string, text: string): UpwardImport[] {
  const own = floorOf(file);
  if (own === null) return [];
  const up: UpwardImport[] = [];
  for (const name of importsOf(text)) {
    if (!name.startsWith('.')) continue;
    const target = join(dirname(file), name).split(sep).join('/');
    if (target.startsWith('..')) continue;
    const floor = floorOf(target);
    if (floor !== null && floor < own) up.push({ file, name });
  }
  return up;
}

/** Every TypeScript file under a folder, relative to it, with '/' between names. */
export function sourceFiles(root: string): string[] {
  const out: string[] = [];
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (/\.tsx?$/.test(entry.name)) out.push(relative(root, path).split(sep).join('/'));
    }
  };
  walk(resolve(root));
  return out.sort();
}

/** The upward imports of every TypeScript file under src. */
export function upwardImportsUnder(src: string): UpwardImport[] {
  return sourceFiles(src).flatMap((file) => upwardImports(file, readFileSync(join(src, file), 'utf8')));
}
