import { afterEach, describe, expect, it, vi } from 'vitest';
import { downloadPercent } from './downloadPercent';

type Listener = (e: { event: string; windowLabel: string; payload: unknown }) => void;

/** The shell's updater commands: a scripted check and a download that sends its events. */
function shellWith(check: () => unknown, download: (send: (payload: unknown) => void) => void) {
  const listeners = new Map<number, Listener>();
  let next = 1;
  const invoke = vi.fn(async (cmd: string, args: Record<string, unknown> = {}) => {
    if (cmd === 'updater|check') return check();
    if (cmd === 'updater|download_and_install') {
      expect(args).toEqual({ rid: 3 });
      download((payload) => listeners.forEach((fn) => fn({ event: 'vorlane://update-progress', windowLabel: 'main', payload })));
      return null;
    }
    if (cmd === 'process|restart') return null;
    throw new Error(`unexpected ${cmd}`);
  });
  const bridge = {
    label: 'main',
    invoke,
    emit: vi.fn(),
    emitTo: vi.fn(),
    listen: vi.fn(async (_event: string, fn: Listener) => {
      const id = next++;
      listeners.set(id, fn);
      return async () => listeners.delete(id);
    }),
  };
  return { bridge, invoke, listeners };
}

async function freshUpdater(window: unknown) {
  vi.resetModules();
  vi.stubGlobal('window', window);
  return (await import('./useUpdater')).useUpdaterStore;
}

const OFFER = { rid: 3, currentVersion: '2026.9.6', version: '2026.9.7', date: '2026-12-01', body: 'Corrections', rawJson: {} };

afterEach(() => vi.unstubAllGlobals());

describe('updater', () => {
  it('checks nothing in a plain browser', async () => {
    const store = await freshUpdater({});
    await store.getState().check();
    expect(store.getState().status).toBe('idle');
  });

  it.each<[string, () => unknown, Record<string, unknown>]>([
    ['nothing published', () => null, { status: 'up-to-date', updateInfo: null }],
    ['a newer version', () => OFFER, { status: 'available', updateInfo: { version: '2026.9.7', notes: 'Corrections' } }],
    ['an update without notes', () => ({ ...OFFER, body: undefined }), { status: 'available', updateInfo: { version: '2026.9.7', notes: '' } }],
    ['a failed check', () => Promise.reject('manifest sans signature'), { status: 'error', error: 'manifest sans signature' }],
  ])('%s', async (_name, check, expected) => {
    const shell = shellWith(check, () => {});
    const store = await freshUpdater({ __VORLANE__: shell.bridge });
    await store.getState().check();
    await store.getState().check(); // once per start
    expect(store.getState()).toMatchObject(expected);
    expect(shell.invoke).toHaveBeenCalledTimes(1);
  });

  it('follows the download events to ready, then restarts', async () => {
    const seen: { downloaded: number; total: number }[] = [];
    const shell = shellWith(
      () => OFFER,
      (send) => {
        send({ event: 'Started', data: { contentLength: 1000 } });
        send({ event: 'Progress', data: { chunkLength: 400 } });
        send({ event: 'Progress', data: { chunkLength: 600 } });
        send({ event: 'Finished' });
      },
    );
    const store = await freshUpdater({ __VORLANE__: shell.bridge });
    store.subscribe(() => seen.push(store.getState().progress));
    await store.getState().check();
    await store.getState().downloadAndInstall();
    expect(store.getState()).toMatchObject({ status: 'ready', progress: { downloaded: 1000, total: 1000 } });
    expect(seen.map((p) => downloadPercent(p.downloaded, p.total))).toContain(40);
    expect(shell.listeners.size).toBe(0);
    await store.getState().relaunchApp();
    expect(shell.invoke).toHaveBeenLastCalledWith('process|restart', {});
  });

  it('without a content length keeps 0 % until the end; a failed install is an error', async () => {
    const shell = shellWith(
      () => OFFER,
      (send) => {
        send({ event: 'Started', data: {} });
        send({ event: 'Progress', data: { chunkLength: 10 } });
        throw 'signature invalide';
      },
    );
    const store = await freshUpdater({ __VORLANE__: shell.bridge });
    await store.getState().check();
    await store.getState().downloadAndInstall();
    expect(store.getState()).toMatchObject({ status: 'error', error: 'signature invalide', progress: { downloaded: 10, total: 0 } });
    expect(downloadPercent(10, 0)).toBe(0);
  });

  it.each([[0, 0, 0], [1, 3, 33], [2, 3, 67], [5, 5, 100]])('%i of %i is %i %%', (d, t, p) => {
    expect(downloadPercent(d, t)).toBe(p);
  });
});
