import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getApiActionService } from './getApiActionService';
import { toUcaOutcome } from './toUcaOutcome';
import { toUcaOutcomePendingRoute } from './toUcaOutcomePendingRoute';

const ctx = useNodeCore([]);

describe('action and tools client', () => {
  it.each([
    ['501 with an empty body', 501, undefined, { outcome: 'not-implemented' }, { outcome: 'not-implemented' }],
    ['404', 404, undefined, { outcome: 'rejected', errorCode: null, status: 404 }, { outcome: 'not-implemented' }],
    [
      '400 with an ErrorCode',
      400,
      { ErrorCode: 'QUOTATION_LOCKED', Message: 'non' },
      { outcome: 'rejected', errorCode: 'QUOTATION_LOCKED', status: 400 },
      { outcome: 'rejected', errorCode: 'QUOTATION_LOCKED', status: 400 },
    ],
    ['400 without a JSON body', 400, undefined, { outcome: 'rejected', errorCode: null, status: 400 }, { outcome: 'rejected', errorCode: null, status: 400 }],
    ['200', 200, { updatedCount: 3 }, { outcome: 'ok', data: { updatedCount: 3 } }, { outcome: 'ok', data: { updatedCount: 3 } }],
  ])('%s: strict and pending-route outcomes', async (_case, status, body, strict, pending) => {
    ctx.server.on(() => ({ status, body }));
    const raw = await getApiActionService().post('client/c1/propagate-iban');
    expect(toUcaOutcome(raw)).toEqual(strict);
    expect(toUcaOutcomePendingRoute(raw)).toEqual(pending);
  });

  it('a leading slash reaches the same route, with the bearer and no body when none is given', async () => {
    ctx.server.on(() => ({ status: 200, body: {} }));
    await getApiActionService().post('/appointment/validate');
    await getApiActionService().post('appointment/validate', undefined);
    await getApiActionService().post('appointment/validate', { appointmentIds: ['a1'] });
    expect(ctx.server.requests.map((r) => r.url)).toEqual(Array(3).fill(`${ctx.server.root}appointment/validate`));
    expect(ctx.server.requests.map((r) => r.body)).toEqual([undefined, undefined, { appointmentIds: ['a1'] }]);
    expect(ctx.server.requests[0]!.headers.authorization).toBe('Bearer test-token');
    expect(ctx.server.requests[0]!.method).toBe('POST');
  });

  it('needs a session token', () => {
    ctx.token.value = null;
    expect(() => getApiActionService()).toThrow("Token d'authentification manquant");
  });
});
