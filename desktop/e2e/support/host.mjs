// What the desktop suite starts and drives: a devserver with the small demo on a fixed day, the
// real desktop host (build/bin/vorlane) with --automation and WebKit's remote inspector on a
// free port, and WebKitWebDriver attached to it, with a selenium-webdriver session over its
// windows. Every process started here is stopped by `stopAll`, its output kept in the suite's
// folder for a failure's reading.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { createServer } from 'node:net';
import { appendFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
// The WebDriver client is one of the page's development packages.
const require = createRequire(path.join(root, 'web/package.json'));
const webdriver = require('selenium-webdriver');
const http = require('selenium-webdriver/http');
export const { By, Key, Origin } = webdriver;

export const env = {
  vorlane: process.env.VORLANE_DESKTOP_E2E_HOST ?? path.join(root, 'build/bin/vorlane'),
  devserver: process.env.VORLANE_DESKTOP_E2E_DEVSERVER ?? path.join(root, 'build/bin/vorlane-devserver'),
  page: process.env.VORLANE_WEB_DIST ?? path.join(root, 'web/dist-test'),
  out: process.env.VORLANE_DESKTOP_E2E_OUT ?? path.join(root, 'build/desktop-e2e'),
  driver: process.env.VORLANE_WEBDRIVER ?? 'WebKitWebDriver',
};
mkdirSync(env.out, { recursive: true });

const children = [];
export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** A loopback port free now (the OS's choice). */
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/**
 * Starts a program in a process group of its own, its output appended to <out>/<name>.log;
 * answers the child, with `output()` (the log so far) and `exited` (its status).
 */
export function start(name, command, args, options = {}) {
  const log = path.join(env.out, `${name}.log`);
  writeFileSync(log, `$ ${command} ${args.join(' ')}\n`);
  const child = spawn(command, args, { ...options, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  for (const stream of [child.stdout, child.stderr]) stream.on('data', (chunk) => appendFileSync(log, chunk));
  child.exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve(code ?? signal)));
  child.output = () => readFileSync(log, 'utf8');
  child.log = log;
  children.push(child);
  return child;
}

/** Stops a child and its group (SIGTERM, then SIGKILL after 5 s); resolves once it has exited. */
export async function stop(child) {
  if (!child || child.exitCode !== null || child.signalCode !== null) return;
  try {
    process.kill(-child.pid, 'SIGTERM');
  } catch {
    return;
  }
  const killed = await Promise.race([child.exited.then(() => true), sleep(5000).then(() => false)]);
  if (!killed) {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {}
    await child.exited;
  }
}

export async function stopAll() {
  for (const child of children.splice(0).reverse()) await stop(child);
}

/** Polls `check` until it answers a truthy value (answered), at most `ms`. */
export async function until(check, what, ms = 30_000, every = 100) {
  const end = Date.now() + ms;
  let last;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
      last = value;
    } catch (e) {
      last = e;
    }
    if (Date.now() > end) throw new Error(`timed out after ${ms} ms waiting for ${what} (last: ${last instanceof Error ? last.message : JSON.stringify(last)})`);
    await sleep(every);
  }
}

export async function listening(port) {
  return new Promise((resolve) => {
    const socket = createServer().listen(port, '127.0.0.1');
    socket.once('listening', () => socket.close(() => resolve(false)));
    socket.once('error', () => resolve(true));
  });
}

/** A devserver with the small demo on the given day and the demo accounts' password. */
export async function startDevserver({ day, password, hooks }) {
  // With `hooks` (a token), the test hooks are on behind that token.
  const server = start('devserver', env.devserver, ['--port', '0', '--db', ':memory:', '--demo', 'small', '--demo-day', day,
    '--threads', '2', '--static', env.page, ...(hooks ? ['--test-hooks'] : [])],
    { env: { ...process.env, VORLANE_DEV_DEMO_PASSWORD: password, ...(hooks ? { VORLANE_DEV_TOKEN: hooks } : {}) } });
  const port = await until(() => /listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(server.output())?.[1], 'the devserver');
  return { child: server, port: Number(port), api: `http://127.0.0.1:${port}/api/`, auth: `http://127.0.0.1:${port}/auth/` };
}

/**
 * Starts the host (or, with `command`, whatever starts it: the run command) with the remote
 * inspector on a free port, waits for it to listen there and attaches WebKitWebDriver.
 * Answers { host, driver, session } where session is a selenium WebDriver.
 */
export async function startHost(options) {
  // The inspector's port is free when chosen, but another program may take it before the host
  // listens there: the host is then started again on another.
  for (let attempt = 1; ; attempt++) {
    try {
      return await startHostOnce(options);
    } catch (e) {
      if (attempt === 3 || !/remote inspector/.test(e.message)) throw e;
    }
  }
}

async function startHostOnce({ name = 'host', command, args = ['--automation'], environment = {}, home }) {
  const inspector = await freePort();
  const xdg = path.join(env.out, `${home ?? name}-home`);
  const hostEnv = {
    ...process.env,
    XDG_DATA_HOME: `${xdg}/data`,
    XDG_CONFIG_HOME: `${xdg}/config`,
    XDG_CACHE_HOME: `${xdg}/cache`,
    WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${inspector}`,
    VORLANE_CONSOLE_TO_STDOUT: '1',
    ...environment,
  };
  const host = command ? start(name, command[0], command.slice(1), { env: hostEnv, cwd: root })
                       : start(name, env.vorlane, args, { env: hostEnv });
  try {
    await until(async () => (await listening(inspector)) || host.exitCode !== null, `${name}'s remote inspector on ${inspector}`, command ? 240_000 : 60_000);
  } catch (e) {
    await stop(host);
    throw e;
  }
  if (host.exitCode !== null) throw new Error(`${name} exited (${host.exitCode}):\n${host.output().slice(-3000)}`);
  const session = await attach(name, inspector);
  return { host, session, inspector };
}

/** WebKitWebDriver on a free port, attached to a host's inspector; a session over it. */
export async function attach(name, inspector, timeout = 30_000) {
  const port = await freePort();
  start(`${name}-webdriver`, env.driver, [`--port=${port}`, `--target=127.0.0.1:${inspector}`]);
  await until(() => listening(port), 'WebKitWebDriver', 10_000);
  const executor = new http.Executor(new http.HttpClient(`http://127.0.0.1:${port}`));
  const created = webdriver.WebDriver.createSession(executor, new webdriver.Capabilities({}));
  const session = await Promise.race([
    created.getSession().then(() => created),
    sleep(timeout).then(() => { throw new Error(`no WebDriver session within ${timeout} ms`); }),
  ]);
  await session.manage().setTimeouts({ script: 60_000 });
  return session;
}
