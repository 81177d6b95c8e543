// A record's display text, kept per record object: a store's record replaced after a change
// shows its new text, and a record that may still change is read anew each time.
import { beforeAll, describe, expect, it } from 'vitest';
import { loadNodeCore } from '../../../tools/nodeCore.ts';
import { attachCore } from '../../core/callCore';
import { storeRecordLabel } from './storeRecordLabel';

beforeAll(async () => attachCore(await loadNodeCore()));

describe('storeRecordLabel', () => {
  it('reads a frozen record once and a replaced record anew', () => {
    const before = Object.freeze({ Id: 'a1', Reference: 'A', Label: 'Chaudière' });
    expect(storeRecordLabel('article', before)).toBe('A - Chaudière');
    const after = Object.freeze({ ...before, Label: 'Pompe à chaleur' });
    expect(storeRecordLabel('article', after)).toBe('A - Pompe à chaleur');
    expect(storeRecordLabel('article', before)).toBe('A - Chaudière');
  });

  it('keeps no text for a record that is not frozen', () => {
    const draft: Record<string, unknown> = { Id: 'c1', Reference: 'C1' };
    expect(storeRecordLabel('client', draft)).toBe('C1');
    draft.Reference = 'C2';
    expect(storeRecordLabel('client', draft)).toBe('C2');
  });

  it('answers the id where the entity has no description', () => {
    expect(storeRecordLabel('vat', Object.freeze({ Id: 'v1', Rate: 20 }))).toBe('v1');
  });
});
