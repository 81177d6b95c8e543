import { beforeEach, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../stores/storeRegistry';
import { RelationRequests } from './RelationRequests';
import { relationConfigOf } from './relationConfigOf';

const touched = ['article', 'supplierArticle', 'articleSupplier', 'articleTariff', 'articleTariffType', 'componentArticle', 'devicePiece', 'articleDepot', 'depot', 'vehicleStock', 'vehicle', 'rateAccount', 'unity'];
const ctx = useNodeCore(touched);
const queried = () => ctx.server.requests.map((r) => r.path.replace('/fetch', ''));

describe('relation loading', () => {
  beforeEach(() => {
    for (const name of touched) ctx.server.table(name, []);
    ctx.server.table('article', [{ Id: 'art1', Label: 'Circulateur' }]);
    ctx.server.table('supplierArticle', [{ Id: 'sa1', ArticleId: 'art1', ArticleSupplierId: 'sup1' }]);
    ctx.server.table('articleSupplier', [{ Id: 'sup1', Name: 'Fournisseur' }]);
    ctx.server.table('articleTariff', [{ Id: 'at1', ArticleId: 'art1', ArticleTariffTypeId: 't1' }]);
    ctx.server.table('articleDepot', [
      { Id: 'ad1', ArticleId: 'art1', DepotId: 'd1' },
      { Id: 'ad2', ArticleId: 'art1', DepotId: 'd1' },
    ]);
    ctx.server.table('depot', [{ Id: 'd1', Label: 'Dépôt central' }]);
  });

  it('the core hands over the article configuration', () => {
    expect(relationConfigOf('article')!.children.map((c) => c.name)).toEqual([
      'supplierArticle',
      'articleTariff',
      'componentArticle',
      'devicePiece',
      'articleDepot',
      'vehicleStock',
      'rateAccount',
    ]);
    expect(relationConfigOf('auditLog')).toBeNull();
  });

  it('loads only the named children, with their lookups; loadMore loads one more once', async () => {
    const requests = new RelationRequests('article', 'art1');
    await requests.load(['supplierArticle', 'articleTariff']);
    expect(queried().sort()).toEqual(['article', 'articlesupplier', 'articletariff', 'supplierarticle']);
    const tariffQuery = ctx.server.requestsTo('articletariff/fetch')[0]!.body as { Relations: string[]; Filters: unknown };
    expect(tariffQuery.Relations).toEqual(['ArticleTariffType']);
    expect(tariffQuery.Filters).toEqual({ Operator: 'AND', Conditions: [{ Rule: { ArticleId: 'art1' } }] });
    expect(getStoreByName('articleSupplier')!.getById('sup1')).toBeDefined();

    ctx.server.requests.length = 0;
    await requests.loadMore(['articleDepot']);
    expect(queried()).toEqual(['article', 'articledepot', 'depot'].filter((p) => queried().includes(p)));
    expect(queried()).toContain('articledepot');
    expect(queried()).toContain('depot');
    expect(queried()).not.toContain('supplierarticle');
    expect(getStoreByName('depot')!.getById('d1')).toBeDefined();

    ctx.server.requests.length = 0;
    await requests.loadMore(['articleDepot']);
    expect(ctx.server.requests).toHaveLength(0);
  });

  it('a lookup is not sent when no child comes back', async () => {
    ctx.server.table('articleDepot', []);
    await new RelationRequests('article', 'art1').load(['articleDepot']);
    expect(queried()).not.toContain('depot');
  });

  it('a failed child query fails the loading, and the paths can be asked for again', async () => {
    ctx.server.on((r) => (r.path === 'articledepot/fetch' ? { status: 500, body: { Message: 'panne', ExceptionType: 'X' } } : undefined));
    const requests = new RelationRequests('article', 'art1');
    await expect(requests.loadMore(['articleDepot'])).rejects.toThrow();
    ctx.server.requests.length = 0;
    await expect(requests.loadMore(['articleDepot'])).rejects.toThrow();
    expect(queried()).toContain('articledepot');
  });
});
