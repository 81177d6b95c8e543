// The devserver's authentication service and its two SignalR hubs as the page's libraries
// see them: the authenticator set-up with a code computed from the shared key, and
// @microsoft/signalr connected to both hubs, as the page builds its connections too. It starts
// the native devserver itself (build it first; VORLANE_DEVSERVER_BIN names another build's
// binary). The QR code image itself is read back by the devserver's own tests.
import { type ChildProcess, spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { HttpTransportType, type HubConnection, HubConnectionBuilder, LogLevel } from '@microsoft/signalr';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import WebSocket from 'ws';
import { libraryHubConnection } from '../src/modules/realtime/hubs/libraryHubConnection.ts';
import { base32Decode, totp } from './support/totp.ts';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const devserverBin = process.env.VORLANE_DEVSERVER_BIN ?? path.join(repo, 'build/bin/vorlane-devserver');
const adminToken = randomBytes(24).toString('hex');
const password = randomBytes(12).toString('hex');

let server: ChildProcess;
let authRoot: string;
let businessRoot: string;
const hubs: HubConnection[] = [];

interface LoginAnswer {
  user?: { id: string; userName: string; role: string; customerId: string; customerName: string };
  token?: string;
  expires?: string;
  requiresTwoFactorSetup?: boolean;
  twoFactorSetupToken?: string;
  requiresTwoFactor?: boolean;
  twoFactorToken?: string;
}

async function post(url: string, body: unknown, headers: Record<string, string> = {}): Promise<Response> {
  return fetch(url, { method: 'POST', headers: { 'Content-Type': 'application/json', ...headers }, body: JSON.stringify(body) });
}

async function signIn(name: string): Promise<LoginAnswer> {
  const r = await post(`${authRoot}api/auth/login`, { Email: name, Password: password, RememberMachine: false });
  expect(r.status).toBe(200);
  return (await r.json()) as LoginAnswer;
}

function hub(url: string, token: string): HubConnection {
  const connection = new HubConnectionBuilder()
    .withUrl(url, { accessTokenFactory: () => token, transport: HttpTransportType.WebSockets })
    .configureLogging(LogLevel.None)
    .build();
  hubs.push(connection);
  return connection;
}

function waitFor<T>(list: T[], count: number, timeoutMs = 5000): Promise<void> {
  const until = Date.now() + timeoutMs;
  return new Promise((resolve, reject) => {
    const check = () => {
      if (list.length >= count) resolve();
      else if (Date.now() > until) reject(new Error(`waited for ${count} events, got ${list.length}`));
      else setTimeout(check, 20);
    };
    check();
  });
}

async function hook(name: string, body: unknown): Promise<void> {
  const r = await post(`${businessRoot}_devserver/${name}`, body, { Authorization: `Bearer ${adminToken}` });
  expect(r.status).toBe(200);
}

beforeAll(async () => {
  if (!existsSync(devserverBin)) throw new Error(`no devserver at ${devserverBin}: build the native tree first`);
  // Secrets through the environment, where no process list shows them.
  server = spawn(devserverBin, ['--port', '0', '--db', ':memory:', '--demo', 'none', '--test-hooks', '--threads', '2'], {
    stdio: ['ignore', 'pipe', 'ignore'],
    env: { ...process.env, VORLANE_DEV_TOKEN: adminToken, VORLANE_DEV_DEMO_PASSWORD: password },
  });
  const lines = createInterface({ input: server.stdout! });
  const port = await new Promise<string>((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`devserver exited with ${code}`)));
    lines.on('line', (line) => {
      const m = /^listening on http:\/\/127\.0\.0\.1:(\d+)$/.exec(line);
      if (m) resolve(m[1]!);
    });
  });
  authRoot = `http://127.0.0.1:${port}/auth/`;
  businessRoot = `http://127.0.0.1:${port}/api/`;
});

afterAll(async () => {
  await Promise.all(hubs.map((h) => h.stop().catch(() => undefined)));
  if (server && server.exitCode === null) {
    const exited = new Promise((resolve) => server.once('exit', resolve));
    server.kill('SIGTERM');
    await exited;
  }
});

describe('authentication service', () => {
  it('sets up the authenticator from its shared key and signs in with its code', async () => {
    const first = await signIn('julien.bernard');
    expect(first.requiresTwoFactorSetup).toBe(true);
    expect(first.user).toBeUndefined();

    const init = await post(`${authRoot}api/auth/setup-2fa/initialize`, { setupToken: first.twoFactorSetupToken });
    expect(init.status).toBe(200);
    const setup = (await init.json()) as { qrCodeBase64: string; sharedKey: string; twoFactorToken: string };
    expect(Buffer.from(setup.qrCodeBase64, 'base64').subarray(0, 8)).toEqual(Buffer.from('\x89PNG\r\n\x1a\n', 'latin1'));
    const secret = setup.sharedKey.replace(/ /g, '').toUpperCase();
    expect(secret).toMatch(/^[A-Z2-7]{32}$/);
    const key = base32Decode(secret);
    const refused = await post(`${authRoot}api/auth/login/2fa`, { code: totp(key, Date.now() / 1000) },
      { 'X-twofactor-token': setup.twoFactorToken });
    expect(refused.status).toBeGreaterThanOrEqual(400);
    expect(refused.status).toBeLessThan(500);
    expect(((await refused.json()) as LoginAnswer).user).toBeUndefined();

    const verified = await post(`${authRoot}api/auth/setup-2fa/verify`, { code: totp(key, Date.now() / 1000) },
      { 'X-twofactor-token': setup.twoFactorToken });
    expect(verified.status).toBe(200);
    const answer = (await verified.json()) as LoginAnswer;
    expect(answer.user?.userName).toBe('julien.bernard');
    expect(Date.parse(answer.expires!)).toBeGreaterThan(Date.now());
    const fetched = await post(`${businessRoot}client/fetch`, {}, { Authorization: `Bearer ${answer.token}` });
    expect(fetched.status).toBe(200);
  });

  it('lists the demo roles as the page maps them', async () => {
    const roles = await Promise.all(['claire.martin', 'admin', 'superadmin'].map(async (n) => (await signIn(n)).user?.role));
    expect(roles).toEqual(['User', 'Admin', 'SuperAdmin']);
  });
});

describe('SignalR hubs', () => {
  it('brings another connection\'s batch as ModelChanged, never the sender\'s own', async () => {
    const claire = await signIn('claire.martin');
    const admin = await signIn('admin');
    expect(admin.user?.customerId).toBe(claire.user?.customerId);
    const liveUrl = (a: LoginAnswer) => `${businessRoot}hubs/customerListLiveData?userId=${a.user!.id}&customerId=${a.user!.customerId}`;
    const mine = hub(liveUrl(claire), claire.token!);
    const theirs = hub(liveUrl(admin), admin.token!);
    const auth = hub(`${authRoot}hubs/auth?platform=0`, claire.token!);
    const heardByMe: unknown[] = [];
    const heardByThem: unknown[] = [];
    const maintenance: unknown[] = [];
    const forced: unknown[] = [];
    mine.on('ModelChanged', (e) => heardByMe.push(e));
    theirs.on('ModelChanged', (e) => heardByThem.push(e));
    mine.on('DatabaseUpdateStarted', (e) => maintenance.push(e));
    auth.on('ForceDisconnect', () => forced.push(true));
    await Promise.all([mine.start(), theirs.start(), auth.start()]);

    const batch = async (as: LoginAnswer, connection: HubConnection, id: string) => {
      const r = await post(`${businessRoot}clienttype`, [{ Id: id, Label: `Type ${id}` }],
        { Authorization: `Bearer ${as.token}`, 'X-SignalR-ConnectionId': connection.connectionId! });
      expect(r.status).toBe(200);
    };
    await batch(admin, theirs, 'ct-from-admin');
    await waitFor(heardByMe, 1);
    expect(heardByMe[0]).toMatchObject({ modelType: 'ClientType', created: [{ Id: 'ct-from-admin' }], modifiedBy: admin.user!.id });

    // The admin's connection hears claire's batch and nothing of its own.
    await batch(claire, mine, 'ct-from-claire');
    await waitFor(heardByThem, 1);
    expect(heardByThem).toEqual([expect.objectContaining({ created: [expect.objectContaining({ Id: 'ct-from-claire' })] })]);
    expect(heardByMe).toHaveLength(1);

    await hook('maintenance', { event: 'DatabaseUpdateStarted', argument: { version: 42 } });
    await waitFor(maintenance, 1);
    expect(maintenance[0]).toEqual({ version: 42 });

    await hook('auth-event', { event: 'ForceDisconnect', userId: claire.user!.id });
    await waitFor(forced, 1);
  });

  it('refuses a bad access token at negotiation', async () => {
    const claire = await signIn('claire.martin');
    const forged = hub(`${businessRoot}hubs/customerListLiveData?userId=${claire.user!.id}&customerId=${claire.user!.customerId}`, 'forged');
    await expect(forged.start()).rejects.toThrow(/401/);
    const forgedAuth = hub(`${authRoot}hubs/auth?platform=0`, 'forged');
    await expect(forgedAuth.start()).rejects.toThrow(/401/);
  });

  it("the page's connection hears the server's calls, comes back after a dropped connection, and closes on a stop", async () => {
    const claire = await signIn('claire.martin');
    const live = libraryHubConnection(`${businessRoot}hubs/customerListLiveData?userId=${claire.user!.id}&customerId=${claire.user!.customerId}`, {
      accessToken: () => claire.token!,
      reconnectDelaysMs: [0, 500],
      WebSocket,
    });
    const events: string[] = [];
    const heard: unknown[] = [];
    live.on('databaseupdatestarted', (argument) => heard.push(argument));
    live.onreconnecting(() => events.push('reconnecting'));
    live.onreconnected(() => events.push('reconnected'));
    live.onclose((error) => events.push(`closed:${error?.message ?? ''}`));
    await live.start();
    const first = live.connectionId;
    expect(first).toBeTruthy();

    await hook('maintenance', { event: 'DatabaseUpdateStarted', argument: { version: 1 } });
    await waitFor(heard, 1);
    await hook('drop', { hub: 'customerListLiveData', connectionId: first });
    await waitFor(events, 2);
    expect(events).toEqual(['reconnecting', 'reconnected']);
    expect(live.connectionId).not.toBe(first);
    await hook('maintenance', { event: 'DatabaseUpdateStarted', argument: { version: 2 } });
    await waitFor(heard, 2);
    expect(heard).toEqual([{ version: 1 }, { version: 2 }]);

    await live.stop();
    expect(events).toEqual(['reconnecting', 'reconnected', 'closed:']);
    expect(live.connectionId).toBeNull();

    const refused = libraryHubConnection(`${authRoot}hubs/auth?platform=0`, { accessToken: () => 'forged', reconnectDelaysMs: [], WebSocket });
    await expect(refused.start()).rejects.toThrow(/401/);
  });
});

