// @vitest-environment happy-dom
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it, vi } from 'vitest';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

type Listener = (e: { event: string; windowLabel: string; payload: unknown }) => void;

/** A desktop shell whose updater offers `offer` and whose download the test drives event by event. */
function fakeUpdater(offer: unknown) {
  const listeners = new Set<Listener>();
  let finishDownload: (() => void) | undefined;
  const invoke = vi.fn(async (cmd: string) => {
    if (cmd === 'updater|check') return offer;
    if (cmd === 'updater|download_and_install') return new Promise<null>((resolve) => (finishDownload = () => resolve(null)));
    return null;
  });
  const bridge = {
    label: 'main',
    invoke,
    emit: vi.fn(),
    emitTo: vi.fn(),
    listen: vi.fn(async (_event: string, fn: Listener) => {
      listeners.add(fn);
      return async () => listeners.delete(fn);
    }),
  };
  const send = (payload: unknown) => act(async () => listeners.forEach((fn) => fn({ event: 'vorlane://update-progress', windowLabel: 'main', payload })));
  return { bridge, invoke, send, finish: () => act(async () => finishDownload?.()) };
}

const OFFER = { rid: 7, currentVersion: '2026.9.6', version: '2026.9.7', date: '2026-12-01', body: '', rawJson: {} };
let root: Root | undefined;

async function showNotice(bridge: unknown) {
  vi.resetModules();
  (window as { __VORLANE__?: unknown }).__VORLANE__ = bridge;
  const { UpdateNotice } = await import('./UpdateNotice');
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(<UpdateNotice />);
  });
  return host;
}

const notice = (host: HTMLElement) => host.querySelector<HTMLElement>('[data-testid="update-notice"]');
const buttonNamed = (host: HTMLElement, name: string) =>
  [...host.querySelectorAll('button')].find((b) => b.textContent === name || b.getAttribute('aria-label') === name);
const click = (element: Element | undefined) => act(async () => (element as HTMLElement).click());

afterEach(() => {
  act(() => root?.unmount());
  root = undefined;
  document.body.innerHTML = '';
  delete (window as { __VORLANE__?: unknown }).__VORLANE__;
});

describe('update notice', () => {
  it('offers the update, shows the download progress, then the restart', async () => {
    const shell = fakeUpdater(OFFER);
    const host = await showNotice(shell.bridge);
    expect(notice(host)!.textContent).toContain('Mise a jour 2026.9.7 disponible');
    await click(buttonNamed(host, 'Mettre a jour'));
    await shell.send({ event: 'Started', data: { contentLength: 1000 } });
    await shell.send({ event: 'Progress', data: { chunkLength: 420 } });
    expect(notice(host)!.textContent).toContain('Telechargement en cours... 42%');
    const bar = host.querySelector('progress')!;
    expect([bar.getAttribute('value'), bar.getAttribute('max')]).toEqual(['420', '1000']);
    await shell.send({ event: 'Progress', data: { chunkLength: 580 } });
    await shell.send({ event: 'Finished' });
    await shell.finish();
    expect(notice(host)!.textContent).toContain('Mise a jour prete !');
    const restart = buttonNamed(host, 'Redemarrer')!;
    expect(restart.className).toContain('btn-success');
    await click(restart);
    expect(shell.invoke).toHaveBeenLastCalledWith('process|restart', {});
    // The detached windows are asked for (and closed) before the restart.
    const commands = shell.invoke.mock.calls.map((c) => c[0]);
    expect(commands.indexOf('window|get_all_windows')).toBeGreaterThan(commands.indexOf('updater|download_and_install'));
  });

  it('without a content length the percentage stays at 0 % and the bar empty until the end', async () => {
    const shell = fakeUpdater(OFFER);
    const host = await showNotice(shell.bridge);
    await click(buttonNamed(host, 'Mettre a jour'));
    await shell.send({ event: 'Started', data: {} });
    await shell.send({ event: 'Progress', data: { chunkLength: 5000 } });
    expect(notice(host)!.textContent).toContain('Telechargement en cours... 0%');
    expect(host.querySelector('progress')!.getAttribute('value')).toBe('0');
  });

  it('a dismissal during the download lasts until the download ends', async () => {
    const shell = fakeUpdater(OFFER);
    const host = await showNotice(shell.bridge);
    await click(buttonNamed(host, 'Mettre a jour'));
    await click(buttonNamed(host, 'Fermer'));
    expect(notice(host)).toBeNull();
    await shell.send({ event: 'Progress', data: { chunkLength: 10 } });
    expect(notice(host)).toBeNull();
    await shell.finish();
    expect(notice(host)!.textContent).toContain('Mise a jour prete !');
  });

  it('a failed check shows the error and its message', async () => {
    const shell = fakeUpdater(OFFER);
    shell.invoke.mockImplementation(async () => {
      throw new Error('manifeste introuvable');
    });
    const host = await showNotice(shell.bridge);
    expect(notice(host)!.querySelector('.text-error')!.textContent).toBe('Erreur de mise a jour');
    expect(notice(host)!.textContent).toContain('manifeste introuvable');
  });

  it.each([
    ['no update published', () => fakeUpdater(null).bridge],
    ['a plain browser', () => undefined],
  ])('shows nothing with %s', async (_name, bridge) => {
    const host = await showNotice(bridge());
    expect(host.innerHTML).toBe('');
  });
});
