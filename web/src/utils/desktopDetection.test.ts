import { afterEach, describe, expect, it, vi } from 'vitest';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.resetModules();
});

async function fresh() {
  vi.resetModules();
  return { ...(await import('./isDesktopApp')), ...(await import('./getWindowLabel')) };
}

describe('desktop detection and window label', () => {
  it.each<[string, unknown, boolean, string | null]>([
    ['no global window', undefined, false, null],
    ['a plain browser', {}, false, null],
    ['the desktop shell', { __VORLANE__: { label: 'detached-2' } }, true, 'detached-2'],
    ['a shell label that is no text', { __VORLANE__: { label: 7 } }, true, null],
  ])('%s', async (_name, win, desktop, label) => {
    if (win !== undefined) vi.stubGlobal('window', win);
    const { isDesktopApp, getWindowLabel } = await fresh();
    expect(isDesktopApp()).toBe(desktop);
    const first = getWindowLabel();
    if (label !== null) expect(first).toBe(label);
    else expect(first).toMatch(/^[0-9a-f-]{36}$/);
    expect(getWindowLabel()).toBe(first);
  });

  it('gives each page its own random label', async () => {
    vi.stubGlobal('window', {});
    const a = (await fresh()).getWindowLabel();
    const b = (await fresh()).getWindowLabel();
    expect(a).not.toBe(b);
  });
});
