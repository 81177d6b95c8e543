// The pages the end-to-end tests open, built once for the whole run and served as files by
// each test's devserver (`--static`): the product's page (index.html), the kit's development
// harness and every `e2e/harness/*.html` page (a new one is picked up by the folder's glob).
// Building once costs less than a Vite dev server per test file, each transforming the same
// modules again. The build is skipped when the files it reads are those of the last build.
// VORLANE_E2E_VITE=1 serves the pages from Vite's dev server instead (no build; for working
// on a harness page).
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';
import { wasmDir } from '../../tools/wasmDir.ts';

export const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
/** Where the built pages live (under node_modules: never committed, gone with a fresh install). */
export const builtPagesDir = path.join(webDir, 'node_modules/.cache/vorlane-e2e-pages');
const stampFile = path.join(builtPagesDir, '.built');

export const pagesFromVite = (): boolean => process.env.VORLANE_E2E_VITE === '1';

function pageEntries(): Record<string, string> {
  const entries: Record<string, string> = {
    index: path.join(webDir, 'index.html'),
    'src/dev/harness/index': path.join(webDir, 'src/dev/harness/index.html'),
  };
  const harness = path.join(webDir, 'e2e/harness');
  for (const name of readdirSync(harness)) {
    if (name.endsWith('.html')) entries[`e2e/harness/${name.slice(0, -5)}`] = path.join(harness, name);
  }
  return entries;
}

/**
 * React's development build captures an `Error` for every element it creates (up to 10,000
 * a second), whose stack is kept as the element's owner stack: only the component stacks of
 * its warnings and the DevTools read it. Under Playwright's inspector each capture costs
 * 25-30 µs, a sixth of the sheets' script time. In the test pages every element takes the
 * stack React gives elements past that limit instead: React's checks and warnings are the
 * same, their component stack only shorter (no test reads it). Warns, and leaves React as it
 * is, if React's code no longer has the test it rewrites.
 */
export function withoutElementStacks(): Plugin {
  const tracked = '1e4 > ReactSharedInternals.recentlyCreatedOwnerStacks++';
  const files = /[\\/]node_modules[\\/]react[\\/]cjs[\\/]react(-jsx-runtime|-jsx-dev-runtime)?\.development\.js$/;
  return {
    name: 'vorlane-e2e-without-element-stacks',
    transform(code, id) {
      if (!files.test(id)) return null;
      if (!code.includes(tracked)) {
        this.warn(`React's element stacks kept in ${path.basename(id)}: its owner-stack test changed`);
        return null;
      }
      return { code: code.replaceAll(tracked, 'false'), map: null };
    },
  };
}

/** A digest of every file the build reads (their paths and contents). */
function inputsDigest(): string {
  const hash = createHash('sha256');
  const visit = (p: string) => {
    let s;
    try {
      s = statSync(p);
    } catch {
      return;
    }
    if (s.isDirectory()) {
      for (const name of readdirSync(p).sort()) if (name !== 'node_modules') visit(path.join(p, name));
    } else {
      hash.update(p).update('\0').update(readFileSync(p)).update('\0');
    }
  };
  for (const p of ['src', 'e2e/harness', 'public', 'tools', 'index.html', 'vite.config.ts', 'package-lock.json', 'patches', 'tsconfig.json', 'e2e/support/pages.ts']) visit(path.join(webDir, p));
  visit(path.join(webDir, '../core/data/labels'));
  visit(wasmDir());
  return hash.digest('hex');
}

/** Builds the pages unless the files it reads are those of the last build; says which. */
export async function buildPages(): Promise<void> {
  const digest = inputsDigest();
  if (existsSync(stampFile) && readFileSync(stampFile, 'utf8') === digest) {
    console.log(`end-to-end pages: up to date in ${path.relative(webDir, builtPagesDir)}`);
    return;
  }
  const started = Date.now();
  const { build } = await import('vite');
  // Built beside the folder, then swapped in: a run going on in this checkout keeps serving
  // whole pages meanwhile.
  const next = `${builtPagesDir}.next-${process.pid}`;
  await build({
    root: webDir,
    configFile: path.join(webDir, 'vite.config.ts'),
    logLevel: 'warn',
    // The tests were written against the development build of React (its warnings and
    // checks); the pages keep it, unminified, as Vite's dev server gave them.
    mode: 'development',
    define: { 'process.env.NODE_ENV': JSON.stringify('development') },
    plugins: [withoutElementStacks()],
    build: {
      outDir: next,
      emptyOutDir: true,
      minify: false,
      reportCompressedSize: false,
      chunkSizeWarningLimit: 100_000,
      rollupOptions: { input: pageEntries() },
    },
  });
  // The digest of the inputs as they were when the build started: a file changed during the
  // build makes the next run build again.
  writeFileSync(path.join(next, path.basename(stampFile)), digest);
  const old = `${builtPagesDir}.old-${process.pid}`;
  if (existsSync(builtPagesDir)) renameSync(builtPagesDir, old);
  renameSync(next, builtPagesDir);
  rmSync(old, { recursive: true, force: true });
  console.log(`end-to-end pages: built in ${((Date.now() - started) / 1000).toFixed(0)} s into ${path.relative(webDir, builtPagesDir)}`);
}
