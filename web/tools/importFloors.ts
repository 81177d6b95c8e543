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

/** The call functions of the binding: only the core folder names operations with them. */
const BINDING_CALLS = new Set(['callCore', 'callCoreWithAnswer', 'invokeCore', 'invokeCoreWithAnswer']);
/** What a screen may take from the core folder: the shapes of values, never a call. */
const SCREEN_CORE_TYPES = /^core\/(coreTypes|opTypes|CoreError|types\/.*)$/;

const NAMED_IMPORT = /\bimport\s+(type\s+)?(?:[\w$]+\s*,\s*)?(\{[^}]*\}|\*\s+as\s+[\w$]+)\s*from\s*(['"])([^'"\n]+)\3/g;

export interface CoreRoadBreach {
  file: string;
  name: string;
  why: string;
}

/**
 * The imports of one file (path relative to src) that leave the typed road to the core: a
 * file outside the core folder taking a call function of the binding (it would name an
 * operation by a free string), or a screen importing anything of the core but its types (a
 * screen reaches the core through its module's operations). Tests of screens may reach it.
 */
export function coreRoadBreaches(file: string, text: string): CoreRoadBreach[] {
  if (file.startsWith('core/')) return [];
  const breaches: CoreRoadBreach[] = [];
  const isScreen = file.startsWith('screens/') && !/\.test\.tsx?$/.test(file);
  for (const match of text.matchAll(NAMED_IMPORT)) {
    const name = match[4]!;
    if (!name.startsWith('.')) continue;
    const target = join(dirname(file), name).split(sep).join('/');
    if (!target.startsWith('core/')) continue;
    const typeOnly = match[1] !== undefined;
    const specifiers = match[2]!.startsWith('{')
      ? match[2]!
          .slice(1, -1)
          .split(',')
          .map((part) => part.trim().replace(/^type\s+/, '').split(/\s+as\s+/)[0]!)
          .filter(Boolean)
      : [];
    const call = specifiers.find((specifier) => BINDING_CALLS.has(specifier));
    if (call !== undefined && !typeOnly) breaches.push({ file, name, why: `calls the core by an operation's name (${call}): use core/ops.generated` });
    else if (isScreen && !typeOnly && !SCREEN_CORE_TYPES.test(target))
      breaches.push({ file, name, why: "a screen reaches the core through its module's operations" });
  }
  return breaches;
}

/** The breaches of the typed road of every TypeScript file under src. */
export function coreRoadBreachesUnder(src: string): CoreRoadBreach[] {
  return sourceFiles(src).flatMap((file) => coreRoadBreaches(file, readFileSync(join(src, file), 'utf8')));
}
