#!/usr/bin/env node
// Reuse of a suite's last passing result, as build systems do with test results: a suite
// (CTest, Vitest, end to end) is not run again when nothing it reads changed since its last
// passing run in this checkout. Its key is a content hash of what it reads:
//   - the tree: every tracked and untracked non-ignored file (git's blob ids, the working
//     copy's content where it differs from the index); CTest's key leaves web/ out, since no
//     CTest test reads the page's sources (the tests that run the built page hash it below);
//   - the built files it runs: for CTest every file under the build tree that a test's
//     command names, the test list itself and the build's configuration; for Vitest the WebAssembly core; for the end to
//     end suite the core, the built page and the devserver;
//   - the versions of node, of the C++ compiler the build uses, and of every Debian package
//     (Chromium, Emscripten, the libraries the tests link to).
// A suite's record is written only after it passed, and only if its key did not change while
// it ran; it is removed before the suite runs, so a failed or interrupted run leaves none.
// VORLANE_TEST_RERUN=1 runs every suite; so does CI (CI=true), and outside a git checkout.
//
//   node scripts/test-reuse.mjs key SUITE [--explain]   the key (--explain: what it hashed)
//   node scripts/test-reuse.mjs keys SUITE...           "SUITE KEY" lines, one pass over the tree
//   node scripts/test-reuse.mjs reused SUITE KEY        exit 0 (and say so) if a pass of KEY is recorded
//   node scripts/test-reuse.mjs run SUITE=KEY[,SUITE=KEY] -- COMMAND...
//                                                       run a suite, record its pass under KEY
// SUITE: ctest (CTest but the tests labelled "page"), ctest-page (those), vitest, e2e.
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const root = path.resolve(process.env.VORLANE_REUSE_ROOT ?? path.join(path.dirname(new URL(import.meta.url).pathname), '..'));
const buildDir = path.join(root, 'build');
const recordDir = path.join(buildDir, 'test-results');
// The WebAssembly core and the built page the suites run: the test command points both
// variables at its own (scripts/test.sh), else the folders scripts/build.sh builds by default.
const builtFolder = (variable, fallback) => {
  const value = process.env[variable];
  return value ? path.relative(root, path.resolve(root, value)) : fallback;
};
const wasmFolder = () => builtFolder('VORLANE_WASM_DIR', 'build-wasm/wasm');
const pageFolder = () => builtFolder('VORLANE_WEB_DIST', 'web/dist');
const suites = {
  ctest: { title: 'CTest', tree: (p) => !p.startsWith('web/'), built: () => ['build/CMakeCache.txt', ...ctestFiles(false)] },
  'ctest-page': {
    title: 'CTest (built page)',
    // The desktop suite also runs the page's shared scenario steps and its WebDriver client.
    tree: (p) => !p.startsWith('web/') || p === 'web/e2e/support/daysWork.mjs' || p === 'web/package-lock.json',
    built: () => ['build/CMakeCache.txt', ...ctestFiles(true), pageFolder()],
  },
  vitest: { title: 'Vitest', tree: () => true, built: () => [wasmFolder()] },
  e2e: { title: 'end to end', tree: () => true, built: () => [wasmFolder(), pageFolder(), 'build/bin/vorlane-devserver'] },
};

function run(cmd, args, options = {}) {
  return execFileSync(cmd, args, { cwd: root, encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['pipe', 'pipe', 'ignore'], ...options });
}

// Every tracked and untracked non-ignored file with its git blob id, the working copy's
// content where it may differ from the index.
let treeCache;
function treeEntries() {
  if (treeCache) return treeCache;
  const entries = (treeCache = new Map());
  for (const line of run('git', ['ls-files', '-s', '-z']).split('\0')) {
    if (!line) continue;
    const tab = line.indexOf('\t');
    const [mode, blob] = line.slice(0, tab).split(' ');
    entries.set(line.slice(tab + 1), `${mode} ${blob}`);
  }
  const list = (...args) => run('git', ['ls-files', '-z', ...args]).split('\0').filter(Boolean);
  for (const p of list('-d')) entries.delete(p);
  // A file whose stat only changed is listed too: its blob id is then the index's, so the key
  // does not depend on whether git refreshed its index.
  const changed = [];
  for (const p of new Set([...list('-m'), ...list('-o', '--exclude-standard')])) {
    let stat;
    try { stat = fs.lstatSync(path.join(root, p)); } catch { continue; }
    if (stat.isFile()) changed.push([p, stat.mode & 0o111 ? '100755' : '100644']);
  }
  if (changed.length) {
    const input = changed.map(([p]) => p).join('\n') + '\n';
    const blobs = run('git', ['hash-object', '--stdin-paths'], { input }).trim().split('\n');
    changed.forEach(([p, mode], i) => entries.set(p, `${mode} ${blobs[i]}`));
  }
  return entries;
}

// CTest's tests (ctest's own list, the test list files, the build-tree files the tests' commands
// name): the tests labelled "page" (they run the built page) or the others.
function ctestFiles(page) {
  const files = new Set();
  const walk = (dir) => {
    for (const e of fs.readdirSync(path.join(root, dir), { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory() && e.name !== 'test-results' && e.name !== 'Testing' && !e.name.endsWith('.dir')) walk(p);
      else if (e.name === 'CTestTestfile.cmake') files.add(p);
    }
  };
  walk('build');
  const list = JSON.parse(run('ctest', ['--test-dir', 'build', '--show-only=json-v1']));
  for (const test of list.tests ?? []) {
    const labels = test.properties?.find((p) => p.name === 'LABELS')?.value ?? [];
    if (labels.includes('page') !== page) continue;
    // A command's words, and the words of a shell command given as one of them.
    for (const word of (test.command ?? []).flatMap((arg) => [arg, ...arg.split(/[\s'"=;:]+/)])) {
      if (!word) continue;
      const rel = path.relative(root, path.resolve(root, word));
      if (rel.startsWith('build/') && fs.statSync(path.join(root, rel), { throwIfNoEntry: false })?.isFile()) files.add(rel);
    }
  }
  return [...files].sort();
}

// The built files' hashes are kept beside the records, each with the file's size, inode and
// change time (which every write moves and no tool sets back): a file is read again only when
// one of those moved, as git's index does for sources.
const hashesPath = path.join(recordDir, 'hashes.json');
let hashes;
function contentHash(rel, full, stat) {
  if (!hashes) {
    try { hashes = JSON.parse(fs.readFileSync(hashesPath, 'utf8')); } catch { hashes = {}; }
  }
  const id = `${stat.size} ${stat.ino} ${stat.ctimeMs} ${stat.mtimeMs}`;
  if (hashes[rel]?.id === id) return hashes[rel].digest;
  const hash = createHash('sha256');
  const fd = fs.openSync(full, 'r');
  try {
    const buffer = Buffer.allocUnsafe(1 << 22);
    for (let n; (n = fs.readSync(fd, buffer, 0, buffer.length, null)) > 0;) hash.update(buffer.subarray(0, n));
  } finally {
    fs.closeSync(fd);
  }
  const digest = hash.digest('hex');
  hashes[rel] = { id, digest };
  hashesChanged = true;
  return digest;
}
let hashesChanged = false;
function saveHashes() {
  if (!hashesChanged) return;
  try {
    fs.mkdirSync(recordDir, { recursive: true });
    const tmp = `${hashesPath}.${process.pid}`;
    fs.writeFileSync(tmp, JSON.stringify(hashes));
    fs.renameSync(tmp, hashesPath);
    hashesChanged = false;
  } catch { /* a read-only tree: hashed again next time */ }
}

function hashBuilt(rel, hash, explain) {
  const full = path.join(root, rel);
  let stat;
  try { stat = fs.statSync(full); } catch { hash.update(`missing ${rel}\n`); explain?.push(`missing ${rel}`); return; }
  if (stat.isDirectory()) {
    for (const name of fs.readdirSync(full).sort()) hashBuilt(path.join(rel, name), hash, explain);
    return;
  }
  const digest = contentHash(rel, full, stat);
  hash.update(`built ${rel} ${digest}\n`);
  explain?.push(`built ${rel} ${digest.slice(0, 12)}`);
}

let versionCache;
function versions() {
  if (versionCache) return versionCache;
  const out = [`node ${process.version} ${process.execPath}`];
  try {
    const cache = fs.readFileSync(path.join(buildDir, 'CMakeCache.txt'), 'utf8');
    const compiler = /^CMAKE_CXX_COMPILER:\w+=(.*)$/m.exec(cache)?.[1];
    if (compiler) out.push(`c++ ${compiler} ${run(compiler, ['--version']).split('\n')[0]}`);
  } catch { out.push('c++ unknown'); }
  try { out.push(run('dpkg-query', ['-W', '-f', '${Package}:${Architecture} ${Version}\n'])); } catch { out.push('dpkg unknown'); }
  return (versionCache = out);
}

export function suiteKey(name, explain) {
  const suite = suites[name];
  if (!suite) throw new Error(`unknown suite ${name}`);
  const hash = createHash('sha256').update(`suite ${name}\n`);
  let files = 0;
  for (const [p, id] of [...treeEntries()].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) {
    if (!suite.tree(p)) continue;
    hash.update(`src ${p} ${id}\n`);
    files++;
  }
  explain?.push(`${files} source files`);
  for (const rel of suite.built()) hashBuilt(rel, hash, explain);
  saveHashes();
  const found = versions();
  for (const v of found) hash.update(`version ${v}\n`);
  explain?.push(...found.slice(0, 2), `${found[2].split('\n').length - 1} Debian packages' versions`);
  return hash.digest('hex');
}

// The summary lines a suite prints: CTest's "100% tests passed, 0 tests failed out of N",
// Vitest's "Test Files ..." and "Tests ...".
function counts(output) {
  const text = output.replace(/\x1b\[[0-9;]*[A-Za-z]/g, '');
  const lines = text.split('\n').map((l) => l.trim());
  const wanted = lines.filter((l) => /tests passed, \d+ tests failed out of \d+/.test(l) || /^Test Files\s/.test(l) || /^Tests\s+\d/.test(l));
  return wanted.map((l) => l.replace(/\s+/g, ' ')).join('; ') || 'no counts printed';
}

const recordPath = (name) => path.join(recordDir, `${name}.json`);
const forced = () => process.env.VORLANE_TEST_RERUN === '1' || process.env.CI === 'true' || process.env.CI === '1';

// Runs a suite's command for the suites named ("NAME=KEY,NAME=KEY"; a suite with an empty
// key is run and not recorded): their records removed first, so that a failed or interrupted
// run leaves none; the output shown as it comes and kept to read the counts from; a pass
// recorded under each key. Resolves to the command's status.
function runSuites(suiteKeys, command) {
  const named = suiteKeys.split(',').filter(Boolean).map((s) => s.split('='));
  for (const [n] of named) if (!suites[n]) { console.error(`unknown suite ${n}`); return Promise.resolve(2); }
  for (const [n] of named) fs.rmSync(recordPath(n), { force: true });
  return new Promise((resolve) => {
    const chunks = [];
    const child = spawn(command[0], command.slice(1), { stdio: ['inherit', 'pipe', 'pipe'] });
    child.stdout.on('data', (d) => { chunks.push(d); process.stdout.write(d); });
    child.stderr.on('data', (d) => { chunks.push(d); process.stderr.write(d); });
    // An interrupted run is never recorded: the signal is handed to the suite, whose end is
    // awaited (a terminal's interrupt reaches both).
    let interrupted = false;
    for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
      process.on(signal, () => { interrupted = true; child.kill(signal); });
    }
    child.on('error', (e) => { console.error(`${command[0]}: ${e.message}`); resolve(127); });
    child.on('close', (code, signal) => {
      if (code !== 0 || signal || interrupted) { resolve(code || 1); return; }
      const output = Buffer.concat(chunks).toString('utf8');
      for (const [n, key] of named) if (key) record(n, key, output);
      resolve(0);
    });
  });
}

function record(name, key, output) {
  let after;
  try { after = suiteKey(name); } catch { return; }
  if (after !== key) {
    console.log(`${suites[name].title}: its inputs changed while it ran, so this pass is not kept for reuse.`);
    return;
  }
  let commit = 'unknown commit';
  try {
    commit = run('git', ['rev-parse', '--short', 'HEAD']).trim();
    if (run('git', ['status', '--porcelain']).trim()) commit += ' with uncommitted changes';
  } catch { /* not a checkout */ }
  const entry = { key, run: `${new Date().toISOString().replace(/\.\d+Z$/, 'Z')} on ${commit}`, counts: counts(output) };
  fs.mkdirSync(recordDir, { recursive: true });
  const tmp = `${recordPath(name)}.${process.pid}`;
  fs.writeFileSync(tmp, JSON.stringify(entry, null, 2) + '\n');
  fs.renameSync(tmp, recordPath(name));
}

async function main([command, name, ...rest]) {
  if (command === 'run') {
    const dash = rest.indexOf('--');
    if (dash !== 0 || rest.length < 2) { console.error('usage: test-reuse.mjs run NAME=KEY[,NAME=KEY] -- COMMAND...'); return 2; }
    return runSuites(name, rest.slice(1));
  }
  if (command === 'keys') {
    // Several keys at once (one pass over the tree): "SUITE KEY" lines, no line for a suite
    // that has none (outside a git checkout, say).
    for (const n of [name, ...rest]) {
      try { console.log(`${n} ${suiteKey(n)}`); } catch (e) { console.error(`no key for ${n}: ${e.message.split('\n')[0]}`); }
    }
    return 0;
  }
  if (!suites[name]) { console.error(`usage: test-reuse.mjs key|reused|forget|record SUITE (${Object.keys(suites).join(', ')})`); return 2; }
  switch (command) {
    case 'key': {
      const explain = rest.includes('--explain') ? [] : undefined;
      try { console.log(suiteKey(name, explain)); } catch (e) { console.error(`no key for ${name}: ${e.message.split('\n')[0]}`); return 1; }
      if (explain) console.error(explain.join('\n'));
      return 0;
    }
    case 'reused': {
      const [key] = rest;
      if (forced() || !key) return 1;
      let record;
      try { record = JSON.parse(fs.readFileSync(recordPath(name), 'utf8')); } catch { return 1; }
      if (record.key !== key) return 1;
      console.log(`${suites[name].title}: not run, nothing it reads changed since its pass of ${record.run} (${record.counts}). VORLANE_TEST_RERUN=1 runs it again.`);
      return 0;
    }
    default:
      console.error(`unknown command ${command}`);
      return 2;
  }
}

if (import.meta.url === `file://${process.argv[1]}` || process.argv[1]?.endsWith('test-reuse.mjs')) main(process.argv.slice(2)).then((status) => { process.exitCode = status; });
