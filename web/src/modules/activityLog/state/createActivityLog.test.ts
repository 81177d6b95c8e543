import { describe, expect, it } from 'vitest';
import type { ActionLogEntry } from '../utils/ActionLogEntry';
import { ACTIVITY_LOG_LIMIT, createActivityLog } from './createActivityLog';

const at = (iso: string) => () => new Date(iso);

function entry(id: number, timestamp: string): ActionLogEntry {
  return { Id: id, ParentId: null, Position: -1, timestamp, timeLabel: '00:00:00', action: 'x' };
}

describe('activity log', () => {
  it.each([
    { slot: null, ids: [1, 2, 3] },
    { slot: 1, ids: [1_000_000_001, 1_000_000_002, 1_000_000_003] },
    { slot: 2, ids: [2_000_000_001, 2_000_000_002, 2_000_000_003] },
  ])('numbers entries from the base of slot $slot', ({ slot, ids }) => {
    const log = createActivityLog({ slot: () => slot, now: at('2026-03-05T08:09:10.000Z') });
    const got = [log.store.getState().push({ action: 'update' }), log.store.getState().push({ action: 'update', ParentId: ids[0]! }), log.store.getState().push({ action: 'save' })];
    expect(got).toEqual(ids);
    // Newest first; a root entry counts negative, a child positive.
    expect(log.store.getState().entries.map((e) => [e.Id, e.ParentId, e.Position])).toEqual([
      [ids[2], null, -3],
      [ids[1], ids[0], 2],
      [ids[0], null, -1],
    ]);
    expect(log.store.getState().entries[0]!.timestamp).toBe('2026-03-05T08:09:10.000Z');
    expect(log.store.getState().entries[0]!.timeLabel).toMatch(/^\d\d:\d\d:\d\d$/);
  });

  it('keeps the newest 1,000 entries and relays each push and each clear', () => {
    const relayed: string[] = [];
    const log = createActivityLog({ slot: () => null });
    log.setRelay({ pushed: (e) => relayed.push(`push ${e.Id}`), cleared: () => relayed.push('clear') });
    for (let i = 0; i < ACTIVITY_LOG_LIMIT + 5; i++) log.store.getState().push({ action: 'a' });
    const { entries } = log.store.getState();
    expect(entries).toHaveLength(ACTIVITY_LOG_LIMIT);
    expect([entries[0]!.Id, entries.at(-1)!.Id]).toEqual([1005, 6]);
    log.store.getState().clear();
    log.store.getState().clearLocal();
    expect(relayed.at(-1)).toBe('clear');
    expect(relayed.filter((r) => r === 'clear')).toHaveLength(1);
    expect(relayed).toHaveLength(ACTIVITY_LOG_LIMIT + 6);
  });

  it('tells a listener once at the end of a task of pushes; a read at any time sees every push', async () => {
    const log = createActivityLog({ slot: () => null });
    const push = () => log.store.getState().push({ action: 'a' });
    let told = 0;
    push();
    const off = log.store.subscribe(() => told++);
    const before = log.store.getState();
    expect(log.store.getState()).toBe(before);
    push();
    push();
    expect(log.store.getState().entries.map((e) => e.Id)).toEqual([3, 2, 1]);
    push();
    expect(told).toBe(0);
    await Promise.resolve();
    expect(told).toBe(1);
    off();
    push();
    await Promise.resolve();
    expect(told).toBe(1);
    expect(log.store.getState().entries.map((e) => e.Id)).toEqual([5, 4, 3, 2, 1]);
  });

  it('keeps the newest 1,000 over many pushes, merges and a clear', () => {
    const log = createActivityLog({ slot: () => null });
    const state = () => log.store.getState();
    for (let i = 0; i < 2 * ACTIVITY_LOG_LIMIT + 10; i++) state().push({ action: 'a' });
    state().merge(entry(9_999_999, '2026-01-01T00:00:00Z'));
    state().merge(entry(2 * ACTIVITY_LOG_LIMIT + 10, 'x'));
    const ids = state().entries.map((e) => e.Id);
    expect(ids).toHaveLength(ACTIVITY_LOG_LIMIT);
    expect(ids.slice(0, 2)).toEqual([9_999_999, 2 * ACTIVITY_LOG_LIMIT + 10]);
    expect(ids.at(-1)).toBe(ACTIVITY_LOG_LIMIT + 12);
    state().clearLocal();
    expect(state().entries).toEqual([]);
  });

  it('merges an entry once and hydrates only the missing ones, cut by timestamp beyond 1,000', () => {
    const log = createActivityLog({ slot: () => null });
    const state = () => log.store.getState();
    state().merge(entry(7, '2026-01-01T00:00:07Z'));
    state().merge(entry(7, '2026-01-01T00:00:07Z'));
    expect(state().entries.map((e) => e.Id)).toEqual([7]);
    state().hydrate([entry(7, 'x'), entry(8, '2026-01-01T00:00:08Z')]);
    expect(state().entries.map((e) => e.Id)).toEqual([8, 7]);

    const many = Array.from({ length: ACTIVITY_LOG_LIMIT }, (_, i) => entry(100 + i, `2026-01-02T${String(i % 24).padStart(2, '0')}:00:00Z`));
    state().hydrate(many);
    const { entries } = state();
    expect(entries).toHaveLength(ACTIVITY_LOG_LIMIT);
    // The two oldest (7 and 8, of the first day) were cut.
    expect(entries.some((e) => e.Id === 7 || e.Id === 8)).toBe(false);
    expect(entries[0]!.timestamp >= entries.at(-1)!.timestamp).toBe(true);
  });
});
