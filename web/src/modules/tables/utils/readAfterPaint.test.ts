import { afterEach, describe, expect, it, vi } from 'vitest';
import { readAfterPaint, writeAfterPaint } from './readAfterPaint';

describe('reads after the paint', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.useRealTimers();
  });

  it('runs the reads of a frame once each, after its frame callback, and a later read in the next frame', () => {
    vi.useFakeTimers();
    const frames: Array<() => void> = [];
    vi.stubGlobal('requestAnimationFrame', (callback: () => void) => frames.push(callback));
    const ran: string[] = [];
    const a = () => ran.push('a');
    const b = () => ran.push('b');
    readAfterPaint(a);
    readAfterPaint(b);
    readAfterPaint(a);
    expect(frames).toHaveLength(1);
    vi.runAllTimers();
    expect(ran).toEqual([]);
    frames.shift()!();
    // Not in the frame callback itself: before the frame's layout.
    expect(ran).toEqual([]);
    vi.runAllTimers();
    expect(ran).toEqual(['a', 'b']);
    readAfterPaint(b);
    expect(frames).toHaveLength(1);
    frames.shift()!();
    vi.runAllTimers();
    expect(ran).toEqual(['a', 'b', 'b']);
  });

  it('runs the writes of a frame after all its reads, even reads queued after them, once each', () => {
    vi.useFakeTimers();
    const frames: Array<() => void> = [];
    vi.stubGlobal('requestAnimationFrame', (callback: () => void) => frames.push(callback));
    const ran: string[] = [];
    const write = () => ran.push('write');
    writeAfterPaint(write);
    readAfterPaint(() => ran.push('a'));
    writeAfterPaint(write);
    readAfterPaint(() => ran.push('b'));
    expect(frames).toHaveLength(1);
    frames.shift()!();
    vi.runAllTimers();
    expect(ran).toEqual(['a', 'b', 'write']);
  });
});
