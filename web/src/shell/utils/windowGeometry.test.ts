import { describe, expect, it } from 'vitest';
import { type GeometryEnvironment, MAIN_WINDOW_STATE_KEY, restoreMainWindowState, saveMainWindowState } from './windowGeometry';

const monitorA = { position: { x: 0, y: 0 }, size: { width: 1920, height: 1080 }, scaleFactor: 1 };
const monitorB = { position: { x: 1920, y: 0 }, size: { width: 2560, height: 1440 }, scaleFactor: 1 };

function fakeWindow(state: { maximized?: boolean; minimized?: boolean; monitors?: unknown[]; current?: unknown; stored?: unknown; reloaded?: boolean }) {
  const calls: [string, unknown][] = [];
  const data = new Map<string, string>();
  if (state.stored !== undefined) data.set(MAIN_WINDOW_STATE_KEY, typeof state.stored === 'string' ? state.stored : JSON.stringify(state.stored));
  const answers: Record<string, unknown> = {
    'window|is_minimized': state.minimized ?? false,
    'window|is_maximized': state.maximized ?? false,
    'window|current_monitor': state.current === undefined ? monitorB : state.current,
    'window|available_monitors': state.monitors ?? [monitorA, monitorB],
    'window|inner_size': { width: 1400, height: 900 },
    'window|outer_position': { x: 2000, y: 100 },
  };
  const env: GeometryEnvironment = {
    invoke: async <T,>(cmd: string, args?: Record<string, unknown>) => {
      calls.push([cmd, args]);
      return answers[cmd] as T;
    },
    storage: { getItem: (k) => data.get(k) ?? null, setItem: (k, v) => void data.set(k, v) },
    reloaded: state.reloaded ?? false,
  };
  const moves = () => calls.filter(([c]) => ['window|set_position', 'window|set_size', 'window|maximize'].includes(c));
  return { env, calls, moves, stored: () => JSON.parse(data.get(MAIN_WINDOW_STATE_KEY) ?? 'null') };
}

const earlier = { x: 2100, y: 200, width: 1000, height: 700 };
const monitorBRect = { x: 1920, y: 0, width: 2560, height: 1440 };

describe('main window geometry', () => {
  it.each([
    { name: 'normal', window: { maximized: false }, stored: { maximized: false, monitor: monitorBRect, geometry: { x: 2000, y: 100, width: 1400, height: 900 } } },
    { name: 'maximised keeps the earlier geometry', window: { maximized: true, stored: { maximized: false, monitor: monitorBRect, geometry: earlier } }, stored: { maximized: true, monitor: monitorBRect, geometry: earlier } },
    { name: 'maximised without an earlier one', window: { maximized: true }, stored: { maximized: true, monitor: monitorBRect } },
    { name: 'minimised stores nothing', window: { minimized: true, stored: { maximized: false, monitor: monitorBRect, geometry: earlier } }, stored: { maximized: false, monitor: monitorBRect, geometry: earlier } },
    { name: 'no monitor stores nothing', window: { current: null }, stored: null },
  ])('saves a window closed $name', async ({ window, stored }) => {
    const w = fakeWindow(window);
    await saveMainWindowState(w.env);
    expect(w.stored()).toEqual(stored);
  });

  it.each([
    {
      name: 'on its monitor',
      stored: { maximized: false, monitor: monitorBRect, geometry: earlier },
      moves: [['window|set_position', { x: 2100, y: 200 }], ['window|set_size', { width: 1000, height: 700 }]],
    },
    {
      name: 'maximised: placed, then maximised',
      stored: { maximized: true, monitor: monitorBRect, geometry: earlier },
      moves: [['window|set_position', { x: 2100, y: 200 }], ['window|set_size', { width: 1000, height: 700 }], ['window|maximize', undefined]],
    },
    {
      name: 'maximised without geometry: moved 50 px into the monitor',
      stored: { maximized: true, monitor: monitorBRect },
      moves: [['window|set_position', { x: 1970, y: 50 }], ['window|maximize', undefined]],
    },
    {
      name: 'geometry off its monitor',
      stored: { maximized: false, monitor: monitorBRect, geometry: { x: 100, y: 100, width: 800, height: 600 } },
      moves: [['window|set_position', { x: 1970, y: 50 }]],
    },
    { name: 'monitor unplugged: nothing, not even maximised', stored: { maximized: true, monitor: { x: 5000, y: 0, width: 1920, height: 1080 }, geometry: earlier }, moves: [] },
    { name: 'not JSON', stored: '{oops', moves: [] },
    { name: 'reloaded page', stored: { maximized: true, monitor: monitorBRect, geometry: earlier }, reloaded: true, moves: [] },
  ])('restores $name', async ({ stored, moves, reloaded }) => {
    const w = fakeWindow({ stored, reloaded });
    await restoreMainWindowState(w.env);
    expect(w.moves()).toEqual(moves);
  });

  it('does nothing outside the desktop shell', async () => {
    await expect(saveMainWindowState({ invoke: null, storage: null, reloaded: false })).resolves.toBeUndefined();
    await expect(restoreMainWindowState({ invoke: null, storage: null, reloaded: false })).resolves.toBeUndefined();
  });
});
