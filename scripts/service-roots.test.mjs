// The release setting of the service roots (scripts/service-roots.mjs): what the page and the
// host's policy get from it, the values that stop the build and why, and the page built for an
// example https:// origin calling that origin's roots.
//   node --test scripts/service-roots.test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { LOOPBACK_SOURCES, serviceRoots } from './service-roots.mjs';

const scripts = path.dirname(new URL(import.meta.url).pathname);
const repo = path.dirname(scripts);
const loopback = LOOPBACK_SOURCES.join(' ');

test('a setting gives the page its two roots and the policy their origins beside this machine', () => {
  const cases = [
    ['https://erp.example.test/api/', 'https://erp.example.test/api/', 'https://erp.example.test/auth/', 'https://erp.example.test wss://erp.example.test'],
    ['https://erp.example.test/api', 'https://erp.example.test/api/', 'https://erp.example.test/auth/', 'https://erp.example.test wss://erp.example.test'],
    [
      'https://erp.example.test/api/,https://login.example.test:8443/auth/',
      'https://erp.example.test/api/',
      'https://login.example.test:8443/auth/',
      'https://erp.example.test wss://erp.example.test https://login.example.test:8443 wss://login.example.test:8443',
    ],
    ['http://127.0.0.1:5080/api/', 'http://127.0.0.1:5080/api/', 'http://127.0.0.1:5080/auth/', 'http://127.0.0.1:5080 ws://127.0.0.1:5080'],
  ];
  for (const [value, business, auth, added] of cases) {
    assert.deepEqual(serviceRoots(value), { businessApiUrl: business, authApiUrl: auth, connectSources: `${loopback} ${added}` }, value);
  }
});

test('a value that is not an https:// or loopback root stops the build with the reason', () => {
  const cases = [
    ['http://erp.example.test/api/', /neither an https:\/\/ address nor an http:\/\/ one on this machine/],
    ['ftp://erp.example.test/', /neither an https:\/\//],
    ['erp.example.test/api/', /not an absolute address/],
    ['https://user:secret@erp.example.test/api/', /user name or password/],
    ['https://erp.example.test/api/?tenant=1', /query or a fragment/],
    ['https://erp.example.test/api/,http://login.example.test/', /authentication service root .* neither/],
    ['https://a.test/,https://b.test/,https://c.test/', /at most an authentication root/],
  ];
  for (const [value, reason] of cases) {
    assert.throws(() => serviceRoots(value), reason, value);
    // The build stops before it builds anything, saying why.
    const run = spawnSync('bash', [path.join(scripts, 'build.sh'), '--step', 'page', '--service-roots', value], { cwd: repo, encoding: 'utf8' });
    assert.equal(run.status, 2, value);
    assert.match(run.stderr, reason, value);
    assert.doesNotMatch(run.stdout, /=== page/, value);
  }
});

const wasm = ['build-wasm-test/wasm', 'build-wasm/wasm'].map((d) => path.join(repo, d)).find((d) => fs.existsSync(path.join(d, 'vorlane_core.wasm')));

test('the page built for an example origin calls its roots', { skip: wasm ? false : 'no WebAssembly core built' }, () => {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'vorlane-release-page-'));
  try {
    const roots = serviceRoots('https://erp.example.test/api/');
    const env = { ...process.env, VORLANE_WASM_DIR: wasm, VITE_BUSINESS_API_URL: roots.businessApiUrl, VITE_AUTH_API_URL: roots.authApiUrl };
    const built = spawnSync('npx', ['vite', 'build', '--outDir', out, '--emptyOutDir', '--logLevel', 'error'], { cwd: path.join(repo, 'web'), env, encoding: 'utf8' });
    assert.equal(built.status, 0, built.stderr);
    const scriptsText = fs
      .readdirSync(path.join(out, 'assets'))
      .filter((f) => f.endsWith('.js'))
      .map((f) => fs.readFileSync(path.join(out, 'assets', f), 'utf8'))
      .join('\n');
    assert.ok(scriptsText.includes('https://erp.example.test/api/'), 'the business root is not in the page');
    assert.ok(scriptsText.includes('https://erp.example.test/auth/'), 'the authentication root is not in the page');
  } finally {
    fs.rmSync(out, { recursive: true, force: true });
  }
});
