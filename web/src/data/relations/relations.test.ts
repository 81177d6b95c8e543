import { afterAll, beforeEach, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../stores/storeRegistry';
import type { ChildRelation, RelationConfig } from './RelationConfig';
import { RelationRequests } from './RelationRequests';
import { setRelationConfigSource } from './relationConfigOf';

function child(name: string, store: string, fk: string, more: Partial<ChildRelation> = {}): ChildRelation {
  return { name, store, fk, cascadeSave: true, nestedSave: false, nav: '', loadAllPages: false, pageSize: null, cascadeDelete: false, expand: [], lookups: [], children: [], ...more };
}

// The article sheet's configuration, as the core declares it.
const article: RelationConfig = {
  expand: [],
  children: [
    child('supplierArticle', 'supplierArticle', 'ArticleId', { lookups: [{ fkField: 'ArticleSupplierId', store: 'articleSupplier' }] }),
    child('articleTariff', 'articleTariff', 'ArticleId', {
      expand: [{ path: 'ArticleTariffType', fkField: 'ArticleTariffTypeId', store: 'articleTariffType', expand: [] }],
    }),
    child('componentArticle', 'componentArticle', 'MainArticleId', { nav: 'ComponentArticleMainArticles', cascadeDelete: true }),
    child('devicePiece', 'devicePiece', 'ArticleId'),
    child('articleDepot', 'articleDepot', 'ArticleId', { lookups: [{ fkField: 'DepotId', store: 'depot' }] }),
    child('vehicleStock', 'vehicleStock', 'ArticleId', { lookups: [{ fkField: 'VehicleId', store: 'vehicle' }] }),
    child('rateAccount', 'rateAccount', 'ArticleId'),
  ],
};

const touched = ['article', 'supplierArticle', 'articleSupplier', 'articleTariff', 'articleTariffType', 'componentArticle', 'devicePiece', 'articleDepot', 'depot', 'vehicleStock', 'vehicle', 'rateAccount'];
const ctx = useNodeCore(touched);
const queried = () => ctx.server.requests.map((r) => r.path.replace('/fetch', ''));

describe('relation loading', () => {
  beforeEach(() => {
    setRelationConfigSource((entity) => (entity === 'article' ? article : null));
    ctx.server.table('article', [{ Id: 'art1', Label: 'Circulateur' }]);
    ctx.server.table('supplierArticle', [{ Id: 'sa1', ArticleId: 'art1', ArticleSupplierId: 'sup1' }]);
    ctx.server.table('articleSupplier', [{ Id: 'sup1', Name: 'Fournisseur' }]);
    ctx.server.table('articleTariff', [{ Id: 'at1', ArticleId: 'art1', ArticleTariffTypeId: 't1' }]);
    ctx.server.table('articleDepot', [{ Id: 'ad1', ArticleId: 'art1', DepotId: 'd1' }, { Id: 'ad2', ArticleId: 'art1', DepotId: 'd1' }]);
    ctx.server.table('depot', [{ Id: 'd1', Label: 'Dépôt central' }]);
  });
  afterAll(() => setRelationConfigSource(null));

  it('loads only the named children, with their lookups; loadMore loads one more once', async () => {
    const requests = new RelationRequests('article', 'art1');
    await requests.load(['supplierArticle', 'articleTariff']);
    expect(queried().sort()).toEqual(['article', 'articleSupplier', 'articleTariff', 'supplierArticle'].map((s) => s.toLowerCase()).sort());
    const tariffQuery = ctx.server.requestsTo('articletariff/fetch')[0]!.body as { Relations: string[]; PageSize: number; Filters: unknown };
    expect(tariffQuery.Relations).toEqual(['ArticleTariffType']);
    expect(tariffQuery.PageSize).toBe(100);
    expect(tariffQuery.Filters).toEqual({ Operator: 'AND', Conditions: [{ Rule: { ArticleId: 'art1' } }] });
    expect(getStoreByName('articleSupplier')!.getById('sup1')).toBeDefined();

    ctx.server.requests.length = 0;
    await requests.loadMore(['articleDepot']);
    expect(queried()).toEqual(['articledepot', 'depot']);
    const depotQuery = ctx.server.requestsTo('depot/fetch')[0]!.body as { PageSize: number; Filters: unknown };
    expect(depotQuery).toMatchObject({ PageSize: 1, Filters: { Operator: 'AND', Conditions: [{ Rule: { Id: 'd1' } }] } });

    ctx.server.requests.length = 0;
    await requests.loadMore(['articleDepot']);
    expect(ctx.server.requests).toHaveLength(0);
  });

  it('a lookup is not sent when no child comes back', async () => {
    ctx.server.table('articleDepot', []);
    await new RelationRequests('article', 'art1').load(['articleDepot']);
    expect(queried()).toEqual(['article', 'articledepot']);
  });

  it('everything requested: every child of the configuration is loaded and loadMore sends nothing', async () => {
    for (const name of touched) if (!ctx.server.tables.has(name.toLowerCase())) ctx.server.table(name, []);
    const requests = new RelationRequests('article', 'art1');
    await requests.load();
    expect(new Set(queried())).toEqual(new Set(['article', ...article.children.map((c) => c.store.toLowerCase()), 'articlesupplier', 'depot']));
    ctx.server.requests.length = 0;
    await requests.loadMore(['articleDepot']);
    expect(ctx.server.requests).toHaveLength(0);
  });

  it('a failed child query fails the loading, and the paths can be asked for again', async () => {
    ctx.server.on((r) => (r.path === 'articledepot/fetch' ? { status: 500, body: { Message: 'panne', ExceptionType: 'X' } } : undefined));
    const requests = new RelationRequests('article', 'art1');
    await expect(requests.loadMore(['articleDepot'])).rejects.toThrow('panne');
    ctx.server.requests.length = 0;
    await expect(requests.loadMore(['articleDepot'])).rejects.toThrow('panne');
    expect(queried()).toContain('articledepot');
  });

  it('names an unknown store', async () => {
    setRelationConfigSource(() => ({ expand: [], children: [child('ghost', 'noSuchStore', 'ArticleId')] }));
    await expect(new RelationRequests('article', 'art1').load()).rejects.toThrow('[relationLoader] Unknown store: noSuchStore');
  });
});
