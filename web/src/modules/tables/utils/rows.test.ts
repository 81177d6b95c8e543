// The order of a table's rows and the records its cells ask for.
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadNodeCore } from '../../../../tools/nodeCore.ts';
import { attachCore } from '../../../core/callCore';
import { entityRequestBatcher } from '../../../data/batching/entityRequestBatcher';
import { applyCoreChanges } from '../../../data/stores/applyCoreChanges';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { computeDisplayedRows } from './computeDisplayedRows';
import { resolveRelationChain } from './resolveRelationChain';
import { resolveRelationChainByStores } from './resolveRelationChainByStores';
import * as coreOps from '../../../core/ops.generated';

describe('row order', () => {
  const records = Object.fromEntries(['a', 'b', 'c', 'n1', 'n2', 'cached'].map((k) => [k, { Id: k }]));
  const lookup = (key: string) => (key === 'cached' ? { Id: 'cached', FromCache: true } : key === 'gone' ? undefined : records[key]);
  it.each([
    ['the listed keys as they are', ['a', 'b', 'c'], {}, [], ['a', 'b', 'c']],
    ['a created row inserted after a listed row', ['a', 'b', 'c'], { n1: { afterId: 'a' } }, ['n1'], ['a', 'n1', 'b', 'c']],
    ['a created row inserted after a row of another page shows first', ['a', 'b'], { n1: { afterId: 'zz' } }, ['n1'], ['n1', 'a', 'b']],
    ['a null position puts the row first', ['a', 'n1', 'b'], { n1: { afterId: null } }, [], ['n1', 'a', 'b']],
    ['two created rows without positions: the later on top', ['a'], {}, ['n1', 'n2'], ['n2', 'n1', 'a']],
    ['an inserted row after another inserted row', ['a', 'b'], { n1: { afterId: 'a' }, n2: { afterId: 'n1' } }, ['n1', 'n2'], ['a', 'n1', 'n2', 'b']],
    ['a key with no record is not shown; a cached one is', ['a', 'gone', 'cached'], {}, [], ['a', 'cached']],
  ])('%s', (_name, listed, positions, created, expected) => {
    expect(computeDisplayedRows(listed, positions, created, lookup).map((r) => r.key)).toEqual(expected);
  });
});

describe('relation chains', () => {
  beforeAll(async () => {
    attachCore(await loadNodeCore());
  });
  beforeEach(() => {
    for (const name of ['siteClient', 'site', 'client']) getStoreByName(name)!.reset();
    vi.restoreAllMocks();
  });

  it('asks for the first missing record with the rest of the chain as its expand path', () => {
    const ask = vi.spyOn(entityRequestBatcher, 'requestEntityById').mockImplementation(() => undefined);
    const chain = [
      { store: 'siteClient', fk: 'SiteClientId' },
      { store: 'site', fk: 'SiteId' },
      { store: 'client', fk: 'PayingClientId' },
    ];
    resolveRelationChain(chain, { SiteClientId: 'sc1' });
    expect(ask).toHaveBeenLastCalledWith('siteClient', 'sc1', ['site.payingClient']);
    coreOps.loadRecords('siteClient', [{ Id: 'sc1', SiteId: 's1' }]);
    applyCoreChanges();
    resolveRelationChain(chain, { SiteClientId: 'sc1' });
    expect(ask).toHaveBeenLastCalledWith('site', 's1', ['payingClient']);
    coreOps.loadRecords('site', [{ Id: 's1', PayingClientId: 'c1' }]);
    applyCoreChanges();
    resolveRelationChain(chain, { SiteClientId: 'sc1' });
    expect(ask).toHaveBeenLastCalledWith('client', 'c1', []);
    ask.mockClear();
    coreOps.loadRecords('client', [{ Id: 'c1' }]);
    applyCoreChanges();
    resolveRelationChain(chain, { SiteClientId: 'sc1' });
    // An empty key stops the walk too.
    resolveRelationChain(chain, { SiteClientId: '' });
    expect(ask).not.toHaveBeenCalled();
  });

  it('by store names, each link is read from the store name with "Id"', () => {
    const ask = vi.spyOn(entityRequestBatcher, 'requestEntityById').mockImplementation(() => undefined);
    resolveRelationChainByStores(['client', 'site'], { ClientId: 'c9' });
    expect(ask).toHaveBeenCalledWith('client', 'c9', ['site']);
  });
});
