// The keys and records of scripts/test-reuse.mjs on a small checkout of its own: a git tree
// with a core source, a page source, a CTest tree (one test labelled "page") and the built
// files the suites run.
//   node --test scripts/test-reuse.test.mjs
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

const script = path.join(path.dirname(new URL(import.meta.url).pathname), 'test-reuse.mjs');
const suites = ['ctest', 'ctest-page', 'vitest', 'e2e'];
let dir;

function reuse(args, env = {}) {
  const result = spawnSync(process.execPath, [script, ...args], {
    cwd: dir,
    encoding: 'utf8',
    env: { ...process.env, CI: '', VORLANE_TEST_RERUN: '', VORLANE_WASM_DIR: '', VORLANE_WEB_DIST: '', VORLANE_REUSE_ROOT: dir, ...env },
  });
  return { status: result.status, out: result.stdout + result.stderr };
}
function keys(env = {}) {
  const { out } = reuse(['keys', ...suites], env);
  return Object.fromEntries(out.trim().split('\n').map((l) => l.split(' ')));
}
const file = (p) => path.join(dir, p);
function write(p, text) {
  fs.mkdirSync(path.dirname(file(p)), { recursive: true });
  fs.writeFileSync(file(p), text);
}

before(() => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlane-reuse-'));
  write('.gitignore', '/build*/\n/web/dist/\n/web/dist-test/\n*.log\n');
  write('core/a.cpp', 'int a() { return 1; }\n');
  write('web/src/page.ts', 'export const page = 1;\n');
  write('README.md', 'fixture\n');
  write('CMakeLists.txt', [
    'cmake_minimum_required(VERSION 3.25)',
    'project(fixture NONE)',
    'enable_testing()',
    'add_test(NAME unit COMMAND ${CMAKE_BINARY_DIR}/bin/unit_tests)',
    'add_test(NAME window COMMAND ${CMAKE_BINARY_DIR}/bin/program)',
    'set_tests_properties(window PROPERTIES LABELS page)',
    '',
  ].join('\n'));
  const git = (...args) => execFileSync('git', args, { cwd: dir, stdio: 'ignore' });
  git('init', '-q');
  git('add', '-A');
  git('-c', 'user.name=t', '-c', 'user.email=t@t', 'commit', '-qm', 'fixture');
  execFileSync('cmake', ['-S', dir, '-B', file('build')], { stdio: 'ignore' });
  write('build/bin/unit_tests', 'unit tests 1');
  write('build/bin/program', 'program with the page 1');
  write('build/bin/vorlane-devserver', 'devserver 1');
  write('build-wasm/wasm/core.wasm', 'core 1');
  write('web/dist/index.html', 'page 1');
  write('build-wasm-test/wasm/core.wasm', 'test core 1');
  write('web/dist-test/index.html', 'test page 1');
});
after(() => fs.rmSync(dir, { recursive: true, force: true }));

// Each change, then whether each suite's key moved; the change is undone after each case,
// and the keys must then be the first ones again.
const changes = [
  { what: 'nothing', apply: () => {}, moves: [] },
  { what: 'a core source edited', apply: () => write('core/a.cpp', 'int a() { return 2; }\n'), moves: suites },
  { what: 'a page source edited', apply: () => write('web/src/page.ts', 'export const page = 2;\n'), moves: ['vitest', 'e2e'] },
  { what: 'an untracked source added', apply: () => write('core/b.cpp', 'int b();\n'), moves: suites },
  { what: 'an untracked page source added', apply: () => write('web/src/new.ts', 'export {};\n'), moves: ['vitest', 'e2e'] },
  { what: 'an ignored file added', apply: () => write('run.log', 'noise\n'), moves: [] },
  { what: 'a tracked file deleted', apply: () => fs.rmSync(file('README.md')), moves: suites },
  { what: 'a source touched, content unchanged', apply: () => fs.utimesSync(file('core/a.cpp'), new Date(), new Date(Date.now() + 5000)), moves: [] },
  { what: 'a source made executable', apply: () => fs.chmodSync(file('core/a.cpp'), 0o755), moves: suites },
  { what: 'a CTest executable rebuilt differently', apply: () => write('build/bin/unit_tests', 'unit tests 2'), moves: ['ctest'] },
  { what: 'the program embedding the page rebuilt', apply: () => write('build/bin/program', 'program with the page 2'), moves: ['ctest-page'] },
  { what: 'the built page changed', apply: () => write('web/dist/index.html', 'page 2'), moves: ['ctest-page', 'e2e'] },
  { what: 'the WebAssembly core rebuilt differently', apply: () => write('build-wasm/wasm/core.wasm', 'core 2'), moves: ['vitest', 'e2e'] },
  { what: 'the devserver rebuilt differently', apply: () => write('build/bin/vorlane-devserver', 'devserver 2'), moves: ['e2e'] },
];

test('a suite key moves exactly when something that suite reads changed', () => {
  const first = keys();
  assert.deepEqual(Object.keys(first).sort(), [...suites].sort());
  for (const change of changes) {
    const saved = new Map();
    for (const p of ['core/a.cpp', 'README.md', 'web/src/page.ts', 'build/bin/unit_tests', 'build/bin/program',
      'build/bin/vorlane-devserver', 'build-wasm/wasm/core.wasm', 'web/dist/index.html']) {
      saved.set(p, { text: fs.readFileSync(file(p)), mode: fs.statSync(file(p)).mode });
    }
    change.apply();
    const now = keys();
    const moved = suites.filter((s) => now[s] !== first[s]);
    assert.deepEqual(moved, change.moves, change.what);
    for (const [p, { text, mode }] of saved) {
      fs.writeFileSync(file(p), text);
      fs.chmodSync(file(p), mode);
    }
    for (const p of ['core/b.cpp', 'web/src/new.ts', 'run.log']) fs.rmSync(file(p), { force: true });
    assert.deepEqual(keys(), first, `undoing "${change.what}"`);
  }
});

test('only a pass is reused, under its key, and never when asked to run again or in CI', () => {
  const key = keys().ctest;
  const pass = ['sh', '-c', 'echo "100% tests passed, 0 tests failed out of 2"'];
  assert.equal(reuse(['run', `ctest=${key}`, '--', ...pass]).status, 0);
  const reused = reuse(['reused', 'ctest', key]);
  assert.equal(reused.status, 0);
  assert.match(reused.out, /CTest: not run, .* since its pass of .* \(100% tests passed, 0 tests failed out of 2\)/);

  assert.equal(reuse(['reused', 'ctest', key], { VORLANE_TEST_RERUN: '1' }).status, 1, 'VORLANE_TEST_RERUN=1');
  assert.equal(reuse(['reused', 'ctest', key], { CI: 'true' }).status, 1, 'CI=true');
  assert.equal(reuse(['reused', 'ctest', 'another key']).status, 1, 'another key');
  assert.equal(reuse(['reused', 'vitest', keys().vitest]).status, 1, 'a suite that never passed');

  // A failed run with the same inputs takes the earlier pass away.
  assert.equal(reuse(['run', `ctest=${key}`, '--', 'sh', '-c', 'echo "50% tests passed"; exit 3']).status, 3);
  assert.equal(reuse(['reused', 'ctest', key]).status, 1, 'after a failed run');

  // An interrupted run is not a pass.
  assert.notEqual(reuse(['run', `ctest=${key}`, '--', 'sh', '-c', 'kill -TERM $$']).status, 0);
  assert.equal(reuse(['reused', 'ctest', key]).status, 1, 'after an interrupted run');

  // A run during which its inputs changed is not kept.
  const during = reuse(['run', `ctest=${key}`, '--', 'sh', '-c', `echo changed > ${file('core/c.cpp')}`]);
  assert.equal(during.status, 0);
  assert.match(during.out, /inputs changed while it ran/);
  fs.rmSync(file('core/c.cpp'));
  assert.equal(reuse(['reused', 'ctest', key]).status, 1, 'after a run whose inputs changed');

  // Two suites from one run; a later source change invalidates both.
  const both = keys();
  assert.equal(reuse(['run', `ctest=${both.ctest},ctest-page=${both['ctest-page']}`, '--', ...pass]).status, 0);
  assert.equal(reuse(['reused', 'ctest', both.ctest]).status, 0);
  assert.equal(reuse(['reused', 'ctest-page', both['ctest-page']]).status, 0);
  write('core/a.cpp', 'int a() { return 3; }\n');
  const later = keys();
  assert.equal(reuse(['reused', 'ctest', later.ctest]).status, 1);
  assert.equal(reuse(['reused', 'ctest-page', later['ctest-page']]).status, 1);
});

// The test command runs a core and a page of its own (VORLANE_WASM_DIR, VORLANE_WEB_DIST): the
// keys then follow those folders and no longer the default ones.
test('the suites key the WebAssembly core and the page they are pointed at', () => {
  const own = { VORLANE_WASM_DIR: file('build-wasm-test/wasm'), VORLANE_WEB_DIST: 'web/dist-test' };
  const cases = [
    { what: 'the default core rebuilt', path: 'build-wasm/wasm/core.wasm', moves: { default: ['vitest', 'e2e'], own: [] } },
    { what: 'the default page rebuilt', path: 'web/dist/index.html', moves: { default: ['ctest-page', 'e2e'], own: [] } },
    { what: 'the test core rebuilt', path: 'build-wasm-test/wasm/core.wasm', moves: { default: [], own: ['vitest', 'e2e'] } },
    { what: 'the test page rebuilt', path: 'web/dist-test/index.html', moves: { default: [], own: ['ctest-page', 'e2e'] } },
  ];
  const first = { default: keys(), own: keys(own) };
  assert.notEqual(first.own.vitest, first.default.vitest);
  for (const c of cases) {
    const saved = fs.readFileSync(file(c.path));
    write(c.path, `${saved} rebuilt`);
    const now = { default: keys(), own: keys(own) };
    for (const which of ['default', 'own']) {
      assert.deepEqual(suites.filter((s) => now[which][s] !== first[which][s]), c.moves[which], `${c.what}, ${which} folders`);
    }
    fs.writeFileSync(file(c.path), saved);
  }
});
