import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../stores/storeRegistry';
import { ServerError } from './ServerError';

const ctx = useNodeCore(['client', 'siteClient']);
const client = () => getStoreByName('client')!;

describe('entity requests', () => {
  it('a 400 batch answer becomes a BatchError with the gathered message, identifiers removed', async () => {
    ctx.server.on((r) =>
      r.method === 'POST' && r.path === 'client'
        ? {
            status: 400,
            body: {
              SkippedModels: [
                { Id: 'a', Errors: { Name: ['Nom obligatoire', 'Nom obligatoire'], Id: 'a' } },
                { Id: 'b', Errors: "Le client '0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b' existe déjà." },
              ],
            },
          }
        : undefined,
    );
    const builder = client().createQueryBuilder('POST');
    builder.setBody([{ Id: 'a' }, { Id: 'b' }]);
    const failure = await builder.send().catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(ServerError);
    expect((failure as ServerError).exceptionType).toBe('BatchError');
    expect((failure as ServerError).message).toBe('Nom obligatoire\nLe client existe déjà.');
  });

  it('without a token nothing is sent: the builder throws and a query fails with the toast', async () => {
    ctx.token.value = null;
    expect(() => client().createQueryBuilder('GET')).toThrow("Token d'authentification manquant");
    const page = await client().getAll();
    expect(page).toEqual({ itemIds: [], currentPage: 1, totalPages: 0, totalItems: 0 });
    expect(ctx.server.requests).toHaveLength(0);
    expect(ctx.toasts).toEqual([{ kind: 'error', title: 'Erreur de chargement', message: "Token d'authentification manquant" }]);
    expect(client().isLoading).toBe(false);
  });

  it('a failed getAll shows "Erreur de chargement" and answers an empty page', async () => {
    ctx.server.on(() => ({ status: 500, body: { Message: 'Base indisponible', ExceptionType: 'SqlException' } }));
    const page = await client().getAll();
    expect(page.itemIds).toEqual([]);
    expect(page.totalPages).toBe(0);
    expect(client().error).toBe('Base indisponible');
    expect(ctx.toasts.map((t) => [t.title, t.message])).toEqual([['Erreur de chargement', 'Base indisponible']]);
  });

  it('queries go to the lower-cased resource with the bearer and the query body', async () => {
    ctx.server.table('siteClient', [{ Id: 's1', ClientId: 'c1' }]);
    await getStoreByName('siteClient')!.getAll();
    const [sent] = ctx.server.requests;
    expect(sent!.method).toBe('POST');
    expect(sent!.path).toBe('siteclient/fetch');
    expect(sent!.headers.authorization).toBe('Bearer test-token');
    expect(sent!.headers['x-signalr-connectionid']).toBeUndefined();
    expect(sent!.body).toEqual({
      Filters: { Operator: 'AND', Conditions: [] },
      Relations: [],
      Fields: [],
      Virtuals: [],
      OrderBy: null,
      GroupBy: null,
      Page: 1,
      PageSize: 50,
    });
  });

  it.each([
    ['not connected', '', ''],
    ['connected', 'conn-42', 'conn-42'],
  ])('change batches carry the hub connection id header (%s)', async (_case, id, expected) => {
    ctx.connectionId.value = id;
    ctx.server.on((r) => (r.method === 'PATCH' ? { status: 200, body: { SyncedModels: [{ Id: 'c1' }], IsSuccess: true } } : undefined));
    const builder = client().createQueryBuilder('PATCH');
    builder.setBody([{ Id: 'c1', Name: 'x' }]);
    await builder.send();
    expect(ctx.server.requests[0]!.headers['x-signalr-connectionid']).toBe(expected);
  });

  it('writes "[API]" and "[API PERF]" lines with the duration in milliseconds', async () => {
    const log = console.log as unknown as { mock: { calls: unknown[][] } };
    ctx.server.table('client', []);
    await client().getAll();
    const lines = log.mock.calls.map((c) => String(c[0]));
    expect(lines).toContain('[API] GET client');
    expect(lines.some((l) => /^\[API PERF\] GET client - \d+\.\d\dms$/.test(l))).toBe(true);
  });

  it('a delete without targets is refused before sending', async () => {
    await expect(client().createQueryBuilder('DELETE').send()).rejects.toThrow('ID is required for DELETE method');
    expect(ctx.server.requests).toHaveLength(0);
  });

  it('fetchRaw answers the data without caching and lets failures through', async () => {
    ctx.server.table('client', [{ Id: 'r1' }, { Id: 'r2' }]);
    const raw = await client().fetchRaw({ pageSize: 1 });
    expect(raw).toEqual({ data: [{ Id: 'r1' }], totalItems: 2 });
    expect(client().getById('r1')).toBeUndefined();
    ctx.server.on(() => ({ status: 500, body: { Message: 'boom', ExceptionType: 'X' } }));
    await expect(client().fetchRaw()).rejects.toMatchObject({ name: 'ServerError', message: 'boom', exceptionType: 'X' });
  });
});

describe('property list and field counts', () => {
  it('encodes the field, the count and the order, so none changes the path or the query', async () => {
    ctx.server.on(() => ({ status: 200, body: [{ value: 'Lyon', count: 3 }] }));
    const builder = client().createQueryBuilder('GET');
    const counts = await builder.getCountFieldByPropName('City/../../admin?x=1', '10&drop=1', 'Count-DESC#');
    expect(counts).toEqual([{ value: 'Lyon', count: 3 }]);
    expect(ctx.server.requests[0]!.method).toBe('GET');
    expect(ctx.server.requests[0]!.path).toBe('client/countfield/City%2F..%2F..%2Fadmin%3Fx%3D1?count=10%26drop%3D1&orderBy=Count-DESC%23');
    await builder.getEntityProps();
    expect(ctx.server.requests[1]!.path).toBe('client/props');
  });
});
