// The pages the end-to-end tests open, built once for the whole run and served as files by
// each test's devserver (`--static`): the product's page (index.html), the kit's development
// harness and every `e2e/harness/*.html` page (a new one is picked up by the folder's glob).
// Building once costs less than a Vite dev server per test file, each transforming the same
// modules again. The build is skipped when the files it reads are those of the last build.
// The pages are built as the product ships, on React's production build: React's development
// build (its warnings, StrictMode's second render and effects, its checks of every element)
// took about a quarter of the pages' script time, and no check reads what it adds.
// VORLANE_E2E_REACT=development builds them on React's development build instead, in a folder
// of their own (to look for React's warnings, or to compare the two).
// VORLANE_E2E_VITE=1 serves the pages from Vite's dev server instead (no build, React's
// development build; for working on a harness page).
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';
import { wasmDir } from '../../tools/wasmDir.ts';

export const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const reactDevelopment = process.env.VORLANE_E2E_REACT === 'development';
/** Where the built pages live (under node_modules: never committed, gone with a fresh install). */
export const builtPagesDir = path.join(webDir, `node_modules/.cache/vorlane-e2e-pages${reactDevelopment ? '-development' : ''}`);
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
  hash.update(reactDevelopment ? 'development' : 'production').update('\0');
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
  // Vite takes a production build's React (and the JSX runtime without its checks) from
  // NODE_ENV, which the test runner sets to "test": set for the build, then put back.
  const nodeEnv = process.env.NODE_ENV;
  const react = reactDevelopment ? 'development' : 'production';
  process.env.NODE_ENV = react;
  try {
    await build({
      root: webDir,
      configFile: path.join(webDir, 'vite.config.ts'),
      logLevel: 'warn',
      mode: react,
      define: { 'process.env.NODE_ENV': JSON.stringify(react) },
      plugins: reactDevelopment ? [withoutElementStacks()] : [],
      build: {
        outDir: next,
        emptyOutDir: true,
        // Unminified: a failing check's stack names the page's own functions.
        minify: false,
        reportCompressedSize: false,
        chunkSizeWarningLimit: 100_000,
        rollupOptions: { input: pageEntries() },
      },
    });
  } finally {
    if (nodeEnv === undefined) delete process.env.NODE_ENV;
    else process.env.NODE_ENV = nodeEnv;
  }
  // Vite names the module files in comments of the unminified chunks: a development React in
  // pages meant to have the production one (a NODE_ENV not taken) is said, not timed silently.
  const developmentReact = /react-dom-client\.development\.js/;
  const assets = path.join(next, 'assets');
  if (!reactDevelopment && readdirSync(assets).some((name) => name.endsWith('.js') && developmentReact.test(readFileSync(path.join(assets, name), 'utf8')))) {
    rmSync(next, { recursive: true, force: true });
    throw new Error("end-to-end pages: built with React's development build where its production build was asked");
  }
  // The digest of the inputs as they were when the build started: a file changed during the
  // build makes the next run build again.
  writeFileSync(path.join(next, path.basename(stampFile)), digest);
  const old = `${builtPagesDir}.old-${process.pid}`;
  if (existsSync(builtPagesDir)) renameSync(builtPagesDir, old);
  renameSync(next, builtPagesDir);
  rmSync(old, { recursive: true, force: true });
  console.log(`end-to-end pages: built in ${((Date.now() - started) / 1000).toFixed(0)} s into ${path.relative(webDir, builtPagesDir)}`);
}
