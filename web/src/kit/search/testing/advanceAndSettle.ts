import { act } from 'react';
import { vi } from 'vitest';
import { settle } from './settle';

/** Moves the fake clock on, then lets what it started finish. */
export async function advanceAndSettle(ms: number): Promise<void> {
  await act(async () => {
    vi.advanceTimersByTime(ms);
  });
  await settle();
}
