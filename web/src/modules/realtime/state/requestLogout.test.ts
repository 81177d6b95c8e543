import { beforeEach, describe, expect, it, vi } from 'vitest';

const pending = vi.hoisted(() => ({ value: false, answer: true, logout: vi.fn(async () => {}), confirm: vi.fn() }));
vi.mock('i18next', () => ({ default: { getFixedT: () => (key: string) => key } }));
vi.mock('./hasPendingChanges', () => ({ hasPendingChanges: () => pending.value }));
vi.mock('../../../kit/dialogs/notify', () => ({
  notify: { confirm: (...args: unknown[]) => (pending.confirm(...args), Promise.resolve(pending.answer)) },
}));
vi.mock('../../session/state/useAuthStore', () => ({ useAuthStore: { getState: () => ({ logout: pending.logout }) } }));

import { requestLogout } from './requestLogout';

describe('requestLogout', () => {
  beforeEach(() => {
    pending.logout.mockClear();
    pending.confirm.mockClear();
  });

  it.each([
    ['no pending change: signs out without asking', false, true, false, true],
    ['pending changes, the user agrees: asks, then signs out', true, true, true, true],
    ['pending changes, the user declines: asks and stays signed in', true, false, true, false],
  ])('%s', async (_name, hasPending, answer, asked, signedOut) => {
    pending.value = hasPending;
    pending.answer = answer;
    expect(await requestLogout()).toBe(signedOut);
    expect(pending.confirm).toHaveBeenCalledTimes(asked ? 1 : 0);
    expect(pending.logout).toHaveBeenCalledTimes(signedOut ? 1 : 0);
  });
});
