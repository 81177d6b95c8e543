import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeShell } from '../testing';
import { AuthStorageService } from './AuthStorageService';
import { VaultStorageAdapter } from './VaultStorageAdapter';

const user = { id: 'u-1', username: 'claire', email: 'e', role: 'user' as const, customerId: 'c', customerName: 'n', lastLogin: '2026-12-16T00:00:00.000Z' };
const signIn = { user, token: 't-1', tokenExpires: '2026-12-17T00:00:00.000Z', rememberMe: true, savedUsername: 'claire', savedPassword: 'pa"ss é', trustedDeviceToken: 'dev-1' };

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => vi.restoreAllMocks());

describe('vault storage', () => {
  it('keeps the password and device token across runs and a sign-out', async () => {
    const shell = fakeShell();
    await new AuthStorageService(new VaultStorageAdapter(shell.bridge)).saveAuth(signIn);
    expect(console.warn).not.toHaveBeenCalled();

    // The next start: a new process, a new adapter, the same snapshot file.
    shell.restart();
    const next = new AuthStorageService(new VaultStorageAdapter(shell.bridge));
    expect(await next.loadAuth()).toEqual(signIn);
    await next.clearSession();
    const third = new AuthStorageService(new VaultStorageAdapter(shell.bridge));
    expect(await third.loadAuth()).toEqual({ ...signIn, user: null, token: null, tokenExpires: null });

    const path = '/home/u/.local/share/fr.vorlane.app/credentials.hold';
    const record = shell.files.get(path)!.get('vorlane_auth')!;
    expect(new TextDecoder().decode(new Uint8Array(record.get('savedPassword')!))).toBe('"pa\\"ss é"');
    expect(new TextDecoder().decode(new Uint8Array(record.get('user')!))).toBe('null');
  });

  it('opens the snapshot once, also for operations that start together, and creates the client when it is new', async () => {
    const shell = fakeShell();
    const adapter = new VaultStorageAdapter(shell.bridge);
    await Promise.all([adapter.get('token'), adapter.get('user'), adapter.set('rememberMe', true)]);
    const opening = shell.calls.filter((c) => !c.cmd.includes('record')).map((c) => c.cmd);
    expect(opening).toEqual(['path|resolve_directory', 'path|join', 'vault|initialize', 'vault|load_client', 'vault|create_client']);
    expect(shell.calls.find((c) => c.cmd === 'vault|initialize')!.args).toMatchObject({
      snapshotPath: '/home/u/.local/share/fr.vorlane.app/credentials.hold',
    });
    expect(shell.calls.find((c) => c.cmd === 'vault|create_client')!.args.client).toBe('vorlane_auth');
  });

  it('reads an unreadable record as nothing', async () => {
    const shell = fakeShell();
    const adapter = new VaultStorageAdapter(shell.bridge);
    await adapter.set('token', 'x');
    const path = shell.calls.find((c) => c.cmd === 'vault|initialize')!.args.snapshotPath as string;
    await adapter.save();
    shell.files.get(path)!.get('vorlane_auth')!.set('token', [0xff, 0xfe]);
    shell.files.get(path)!.get('vorlane_auth')!.set('user', Array.from(new TextEncoder().encode('{"id":')));
    shell.restart();
    const again = new VaultStorageAdapter(shell.bridge);
    expect(await again.get('token')).toBeNull();
    expect(await again.get('user')).toBeNull();
    expect(await again.get('absent')).toBeNull();
  });

  it('a vault that does not open fails saving and reads as the empty record', async () => {
    const shell = fakeShell({ password: 'another value' });
    const service = new AuthStorageService(new VaultStorageAdapter(shell.bridge));
    expect(await service.loadAuth()).toEqual(service.getEmptyAuthData());
    await expect(service.saveAuth(signIn)).rejects.toThrow(/vault could not be initialised: mot de passe du coffre refusé/);
    await expect(service.clearSession()).rejects.toThrow(/vault could not be initialised/);
  });

  it('without the desktop bridge, fails clearly', async () => {
    await expect(new VaultStorageAdapter(() => undefined).initialize()).rejects.toThrow('the desktop bridge is missing');
  });
});
