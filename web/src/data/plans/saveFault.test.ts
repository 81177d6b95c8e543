// A save plan the core stopped on a fault of its own ends with an outcome that has no status:
// the save fails as a failed batch does (its error shown unless the save is quiet, the promise
// rejected), never resolving as if the caller had merely been refused.
import { describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../stores/storeRegistry';
import { SaveError } from './SaveError';

vi.mock('../../core/ops.generated', async (importOriginal) => {
  const real = await importOriginal<typeof import('../../core/ops.generated')>();
  const faulted = () => ({ plan: 1, done: true, requests: [], outcome: { ok: false, message: 'unexpected failure', internal: true } });
  return { ...real, save: faulted, saveAll: faulted, saveScoped: faulted };
});

const ctx = useNodeCore(['depot']);
const D1 = '0190a000-0000-7000-8000-000000000001';
const depot = () => getStoreByName('depot')!;

describe('a save plan stopped by a fault of the core', () => {
  it.each([
    { how: 'save', run: () => depot().save(D1), toasts: ['Erreur de sauvegarde'] },
    { how: 'saveAll', run: () => depot().saveAll(), toasts: ['Erreur de sauvegarde'] },
    { how: 'saveScoped (quiet)', run: () => depot().saveScoped([D1]), toasts: [] },
  ])('$how rejects with the fault and says it as a failed save does', async ({ run, toasts }) => {
    const failure = await run().then(
      (outcome) => outcome,
      (error: unknown) => error,
    );
    expect(failure).toBeInstanceOf(SaveError);
    expect((failure as SaveError).message).toBe('unexpected failure');
    expect((failure as SaveError).outcome).toMatchObject({ ok: false, status: 'failed' });
    expect(ctx.toasts.map((t) => t.title)).toEqual(toasts);
  });
});
