// Relation fields in Chromium against the devserver: what a sheet of them asks the server
// before and after a field is opened, the typed key that opens a field, the server search and
// its next page, labels through the request batcher, a multi-select's order while it is open,
// quick successive article choices, and the duplication of an article into a tab of its own.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type Harness, startHarness } from './devserverPage';

interface RelationGlobals {
  relationFields: {
    writes: { field: string; value: unknown }[];
    getStoreByName: typeof import('../src/data/stores/storeRegistry').getStoreByName;
    duplicateArticle: typeof import('../src/screens/articles/duplicateArticle').duplicateArticle;
    tabs: () => { tabs: { id: string; props?: Record<string, unknown> }[]; activeTabId: string | null; openTab(t: unknown): void; reset(): void };
    mountSheet(ids: Record<string, string | null>, maxPreloadItems?: number): void;
    mountClients(ids: string[]): void;
    mountBrands(values: string[]): void;
    mountArticleSheet(id: string): void;
    unmount(): void;
  };
}
type W = typeof globalThis & RelationGlobals;
interface Logged { method: string; path: string; body: string }
interface Query { Filters?: { Conditions?: { Rule?: Record<string, string> }[] }; Page?: number; PageSize?: number }

let h: Harness;
let page: Page;
beforeAll(async () => {
  h = await startHarness('small', '/e2e/harness/relationFields.html');
  page = h.page;
});
afterAll(async () => {
  await h?.close();
});

/** Records of a table straight from the devserver, so the page's stores stay empty. */
async function serverRecords(entity: string, pageSize = 50): Promise<Record<string, unknown>[]> {
  const answer = await fetch(`${h.businessRoot}${entity}/fetch`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${h.token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify({ Page: 1, PageSize: pageSize }),
  });
  return ((await answer.json()) as { Data: Record<string, unknown>[] }).Data;
}
const fetches = async (entity?: string): Promise<{ path: string; query: Query }[]> =>
  ((await h.requestLog()) as Logged[])
    .filter((e) => e.path.endsWith('/fetch') && (entity === undefined || e.path === `/api/${entity}/fetch`))
    .map((e) => ({ path: e.path, query: JSON.parse(e.body) as Query }));
const byIdOnly = (q: Query) => {
  const conditions = q.Filters?.Conditions ?? [];
  return conditions.length > 0 && conditions.every((c) => c.Rule !== undefined && Object.keys(c.Rule).join() === 'Id');
};

const call = <T>(fn: (g: RelationGlobals['relationFields'], arg: never) => T | Promise<T>, arg?: unknown): Promise<T> =>
  page.evaluate(
    ([source, a]) => {
      const f = new Function(`return (${source})`)() as (g: unknown, arg: unknown) => unknown;
      return f((globalThis as W).relationFields, a);
    },
    [fn.toString(), arg] as const,
  ) as Promise<T>;
const field = (name: string) => page.locator(`[data-testid="${name}"]`);
const list = () => page.locator('[data-combobox-list]');
const listed = () => list().locator('[data-option-index]').allTextContents();
/** Waits until no field of the page shows its loading mark. */
const labelsSettled = () => page.waitForFunction(() => document.querySelectorAll('#root .loading').length === 0);
/** The records the open list shows (its clear option left out). */
const records = async () => (await listed()).filter((label) => label !== '--').length;
const textConditionOf = (q: Query) => JSON.stringify(q.Filters ?? {}).match(/"%([^"]*)"/)?.[1];

describe('relation fields against the devserver', () => {
  const ids: Record<string, string> = {};
  beforeAll(async () => {
    const first = async (entity: string) => String((await serverRecords(entity, 1))[0]!.Id);
    for (const [name, entity] of [
      ['client', 'client'], ['siteClient', 'siteclient'], ['device', 'device'], ['address', 'address'], ['technician', 'technician'],
      ['contract', 'contract'], ['article', 'article'], ['agency', 'agency'], ['vat', 'vat'], ['paymentMethod', 'paymentmethod'],
    ] as const)
      ids[name] = await first(entity);
  });

  it('a sheet of ten relation fields asks only for the chosen records until a field is opened', async () => {
    await h.clearRequestLog();
    await call((g, chosen) => g.mountSheet(chosen), ids);
    await labelsSettled();
    await page.waitForTimeout(700);
    const before = await fetches();
    expect(before.length).toBeGreaterThan(0);
    expect(before.filter((f) => !byIdOnly(f.query))).toEqual([]);
    expect(new Set(before.map((f) => f.path))).toContain('/api/vat/fetch');
    expect(await field('client').textContent()).toMatch(/ — C\d{5}$/);

    await h.clearRequestLog();
    await field('vat').locator('[data-combobox]').click();
    await list().locator('[data-option-index]').first().waitFor();
    const opened = await fetches();
    expect(opened.map((f) => f.path)).toEqual(['/api/vat/fetch']);
    expect(opened[0]!.query).toMatchObject({ Page: 1, PageSize: 100 });
    expect(byIdOnly(opened[0]!.query)).toBe(false);
    await page.keyboard.press('Escape');
  });

  it('typing "d" on a closed field opens it with "d" in the search box', async () => {
    await field('address').locator('[data-combobox]').focus();
    await page.keyboard.press('d');
    await expect.poll(() => list().locator('input').first().inputValue()).toBe('d');
    await page.keyboard.press('Escape');
    expect(await list().count()).toBe(0);
  });

  it('a server search starts 300 ms after the last key, asks for 15 records, and the next page loads near the end of the list', async () => {
    await call((g) => g.unmount());
    await call((g) => g.getStoreByName('article')!.reset());
    await call((g, chosen) => g.mountSheet(chosen, 20), { ...ids, article: null });
    await labelsSettled();
    await h.clearRequestLog();
    await field('article').locator('[data-combobox]').click();
    // The first unfiltered page tells the size of the table: 80 articles, more than 20.
    await expect.poll(async () => (await fetches('article')).length).toBe(1);
    expect((await fetches('article'))[0]!.query).toMatchObject({ Page: 1, PageSize: 20 });
    const sent: { at: number; query: Query }[] = [];
    const onRequest = (r: import('playwright-core').Request) => {
      if (r.url().endsWith('/api/article/fetch')) sent.push({ at: Date.now(), query: JSON.parse(r.postData() ?? '{}') as Query });
    };
    page.on('request', onRequest);
    // The moment of the last key, on the page's clock (the system's, as the requests' below).
    await page.evaluate(() => window.addEventListener('keydown', () => ((window as unknown as { lastKeyAt: number }).lastKeyAt = Date.now()), true));
    const search = list().locator('input').first();
    await search.pressSequentially('ART', { delay: 80 });
    await expect.poll(() => sent.length).toBe(1);
    expect(textConditionOf(sent[0]!.query)).toBe('ART');
    expect(sent[0]!.query).toMatchObject({ Page: 1, PageSize: 15 });
    const lastKey = await page.evaluate(() => (window as unknown as { lastKeyAt: number }).lastKeyAt);
    expect(sent[0]!.at - lastKey).toBeGreaterThanOrEqual(300);
    await expect.poll(records).toBe(15);

    await list().locator('[role=listbox]').evaluate((el) => {
      // Short of the end by 30 px: near enough to ask for more.
      el.scrollTop = el.scrollHeight - el.clientHeight - 30;
      el.dispatchEvent(new Event('scroll'));
    });
    await expect.poll(() => sent.length).toBe(2);
    expect(sent[1]!.query).toMatchObject({ Page: 2, PageSize: 15 });
    expect(textConditionOf(sent[1]!.query)).toBe('ART');
    await expect.poll(records).toBe(30);
    page.off('request', onRequest);
    await page.keyboard.press('Escape');
  });

  it('a UUID the server does not return shows "Introuvable" once the batch answers', async () => {
    const unknown = '0000000c-0000-4000-8000-0000ffffffff';
    await call((g) => g.unmount());
    await call((g, chosen) => g.mountSheet(chosen), { client: unknown });
    await expect.poll(() => field('client').textContent()).toBe('Introuvable');
    expect(await field('client').locator('[data-unavailable]').getAttribute('title')).toBe(`Donnée introuvable (id ${unknown})`);
  });

  it('the labels of 30 uncached clients cost one batch request', async () => {
    const clients = (await serverRecords('client', 30)).map((c) => String(c.Id));
    await call((g) => g.unmount());
    await call((g) => g.getStoreByName('client')!.reset());
    await h.clearRequestLog();
    await call((g, chosen) => g.mountClients(chosen), clients);
    await labelsSettled();
    const asked = await fetches('client');
    expect(asked).toHaveLength(1);
    expect(asked[0]!.query.PageSize).toBe(30);
    expect(new Set(asked[0]!.query.Filters!.Conditions![0]!.Rule!.Id!.split(','))).toEqual(new Set(clients));
    const shown = await page.locator('[data-combobox]').allTextContents();
    expect(shown).toHaveLength(30);
    expect(shown.every((text) => / — C\d{5}$/.test(text))).toBe(true);
  });

  it('a multi-select opened with B and D chosen lists them first and keeps that order while they are toggled', async () => {
    await call((g) => g.unmount());
    await call((g) => g.getStoreByName('deviceBrand')!.getAll(100));
    const brands = await call((g) => g.getStoreByName('deviceBrand')!.getItems().map((b) => ({ id: String(b.Id), label: String(b.Label) })));
    const [a, b, c, d] = brands;
    await call((g, chosen) => g.mountBrands(chosen), [b!.id, d!.id]);
    await field('brands').locator('[data-combobox]').click();
    const opening = [b!.label, d!.label, a!.label, c!.label];
    expect((await listed()).slice(0, 4)).toEqual(opening);
    await list().getByRole('option').nth(0).click();
    await list().getByRole('option').nth(2).click();
    expect((await listed()).slice(0, 4)).toEqual(opening);
    expect(await list().locator('[data-option-index][aria-selected="true"]').count()).toBe(2);
    await page.keyboard.press('Escape');
    await field('brands').locator('[data-combobox]').click();
    // Reopened, the chosen ones (now A and D) come first, in list order.
    expect((await listed()).slice(0, 4)).toEqual([a!.label, d!.label, b!.label, c!.label]);
    await page.keyboard.press('Escape');
  });

  it('choosing article A then B before A\'s components arrive writes only B', async () => {
    await call((g) => g.unmount());
    const composite = await call(async (g) => {
      const store = g.getStoreByName('article')!;
      const id = store.createItemLocally({
        Type: 'O', Reference: 'OUV-E2E', Label: 'Ouvrage de test',
        ProcessedInStock: false, ConsideredForRestocking: false, VisibleWorkOrderHistory: false, IsStockUpdated: false, FixedPrice: false,
      });
      await store.save(id);
      await store.getAll(100);
      return { id, saved: !store.isItemCreated(id) };
    });
    expect(composite.saved).toBe(true);
    const plain = await call((g) => {
      const a = g.getStoreByName('article')!.getItems().find((r) => r.Type === 'P')!;
      return { id: String(a.Id), reference: String(a.Reference) };
    });
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    let componentQueries = 0;
    await page.route('**/api/componentarticle/fetch', async (route) => {
      componentQueries++;
      await held;
      await route.continue();
    });
    await call((g) => (g.writes.length = 0));
    await call((g, chosen) => g.mountSheet(chosen), { article: null });
    const choose = async (text: string) => {
      await field('article').locator('[data-combobox]').click();
      await list().locator('input').first().fill(text);
      await expect.poll(() => list().locator('[data-option-index]').count()).toBeGreaterThan(1);
      await list().locator('[data-option-index]').nth(1).click();
    };
    await choose('OUV-E2E');
    await expect.poll(() => componentQueries).toBe(1);
    await choose(plain.reference);
    release();
    await page.waitForTimeout(300);
    await page.unroute('**/api/componentarticle/fetch');
    const writes = await call((g) => g.writes.filter((w) => w.field === 'article').map((w) => w.value));
    expect(writes).toEqual([plain.id]);
    expect(await field('article').textContent()).toContain(plain.reference);
  });

  it('the article sheet shows its main section, and its duplicate command opens the copy beside it', async () => {
    await call((g) => g.unmount());
    const article = (await serverRecords('article', 1))[0]!;
    const id = String(article.Id);
    await call((g) => g.tabs().reset());
    await call((g, a) => g.tabs().openTab({ id: `article-${a}`, title: 'Original', component: null, props: { entityId: a }, closable: true }), id);
    await call((g, a) => g.mountArticleSheet(a as string), id);
    const mainField = (name: string) => page.locator(`[data-field="${name}"]`);
    await expect.poll(() => mainField('Reference').locator('input').inputValue()).toBe(String(article.Reference));
    expect(await mainField('Label').locator('input').inputValue()).toBe(String(article.Label));
    expect(await mainField('Type').textContent()).toContain(article.Type === 'M' ? "Main d'œuvre" : 'Pièce');
    expect(await mainField('ArticleSubFamilyId').getAttribute('title')).toBe("Choisissez d'abord une famille d'articles");
    await page.locator('[data-sheet-action=duplicate] button').click();
    await expect.poll(() => call((g) => g.tabs().tabs.length)).toBe(2);
    const tabs = await call((g) => ({ ids: g.tabs().tabs.map((t) => t.id), active: g.tabs().activeTabId }));
    expect(tabs.ids[0]).toBe(`article-${id}`);
    expect(tabs.active).toBe(tabs.ids[1]);
    expect(tabs.active).toMatch(/^article-[0-9a-f-]{36}$/);
  });

  it('duplicateArticle opens "article-<new id>" while the original stays open', async () => {
    await call((g) => g.unmount());
    const outcome = await call(async (g, id) => {
      const store = g.getStoreByName('article')!;
      await store.getAll(100);
      g.tabs().reset();
      g.tabs().openTab({ id: `article-${id}`, title: 'Original', component: null, props: { entityId: id }, closable: true });
      const before = new Set(store.getItems().map((r) => String(r.Id)));
      await g.duplicateArticle(store.getById(id as string)!);
      const created = store.getItems().map((r) => String(r.Id)).filter((x) => !before.has(x));
      const tabs = g.tabs();
      return { created, tabs: tabs.tabs.map((t) => ({ id: t.id, entityId: t.props?.entityId })), active: tabs.activeTabId, copy: store.getById(created[0]!) };
    }, ids.article);
    expect(outcome.created).toHaveLength(1);
    const copyId = outcome.created[0]!;
    expect(outcome.tabs.map((t) => t.id)).toEqual([`article-${ids.article}`, `article-${copyId}`]);
    expect(outcome.tabs[1]!.entityId).toBe(copyId);
    expect(outcome.active).toBe(`article-${copyId}`);
  });
});
