import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { waitForStableHeight } from './waitForStableHeight';

let frames: (() => void)[] = [];
let next = 0;
beforeEach(() => {
  frames = [];
  next = 0;
  vi.stubGlobal('requestAnimationFrame', (callback: () => void) => frames.push(callback));
  vi.stubGlobal('cancelAnimationFrame', (handle: number) => {
    frames[handle - 1] = () => undefined;
  });
});
afterEach(() => vi.unstubAllGlobals());

/** Runs the frames not run yet, one by one, at most `limit`; answers how many ran. */
function runFrames(limit = 500): number {
  let ran = 0;
  while (next < frames.length && ran < limit) {
    frames[next++]!();
    ran++;
  }
  return ran;
}

function elementOf(heights: (frame: number) => number) {
  let calls = 0;
  return { getBoundingClientRect: () => ({ height: heights(calls++) }) } as unknown as HTMLElement;
}

describe('waitForStableHeight', () => {
  it.each([
    { how: 'a height that settles after growing', heights: (n: number) => [0, 0, 80, 100, 100][Math.min(n, 4)]!, stable: 100, frames: 5 },
    { how: 'a zero height never counts as stable', heights: () => 0, stable: undefined, frames: 121 },
    { how: 'a height that keeps changing is given up after 121 frames', heights: (n: number) => n, stable: undefined, frames: 121 },
  ])('$how', ({ heights, stable, frames: expected }) => {
    const onStable = vi.fn();
    waitForStableHeight(elementOf(heights), onStable);
    expect(runFrames()).toBe(expected);
    if (stable === undefined) expect(onStable).not.toHaveBeenCalled();
    else expect(onStable).toHaveBeenCalledExactlyOnceWith(stable);
  });

  it('a cancelled wait never calls back', () => {
    const onStable = vi.fn();
    const cancel = waitForStableHeight(elementOf(() => 40), onStable);
    runFrames(1);
    cancel();
    runFrames();
    expect(onStable).not.toHaveBeenCalled();
  });
});
