import { afterEach, describe, expect, it, vi } from 'vitest';

/** The registry of a page inside the desktop shell whose window list is `labels`. */
async function registryInShell(labels: unknown) {
  const calls: [string, unknown][] = [];
  const bridge = {
    label: 'main',
    invoke: vi.fn(async (cmd: string, args?: unknown) => {
      calls.push([cmd, args]);
      return cmd === 'window|get_all_windows' ? labels : null;
    }),
    listen: vi.fn(),
    emit: vi.fn(),
    emitTo: vi.fn(),
  };
  vi.resetModules();
  vi.stubGlobal('window', { __VORLANE__: bridge, location: { search: '' } });
  const { windowTabRegistry } = await import('./windowTabRegistry');
  return { registry: windowTabRegistry, calls };
}

afterEach(() => vi.unstubAllGlobals());

describe('the tab registry inside the desktop shell', () => {
  it('brings another window forward through the shell, reading the window list as the host answers it: labels', async () => {
    const { registry, calls } = await registryInShell(['main', 'detached-1']);
    await expect(registry.focusWindow('detached-1')).resolves.toBe(true);
    expect(calls).toEqual([
      ['window|get_all_windows', undefined],
      ['window|unminimize', { label: 'detached-1' }],
      ['window|set_focus', { label: 'detached-1' }],
    ]);
  });

  it('asks nothing of a window the shell does not have, and falls back to the channel', async () => {
    const { registry, calls } = await registryInShell(['main']);
    // The registry is not started, so no channel answers either: the window is not alive.
    await expect(registry.focusWindow('detached-2')).resolves.toBe(false);
    expect(calls).toEqual([['window|get_all_windows', undefined]]);
  });
});
