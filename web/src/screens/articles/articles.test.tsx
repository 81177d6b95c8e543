// The article sheet's main section (its fields, the type options, the sub-families of the
// chosen family) and the duplication of an article into a tab of its own.
import '../../kit/testing/withDom';
import { act } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { FormProvider } from '../../kit/form/FormProvider';
import { SheetContextProvider } from '../../kit/form/SheetContextProvider';
import { advanceAndSettle } from '../../kit/search/testing/advanceAndSettle';
import { mountForTest } from '../../kit/search/testing/mountForTest';
import { settle } from '../../kit/search/testing/settle';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { loadEntityRelations } from '../../data/relations/loadEntityRelations';
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';
import { ArticleMainSection } from './ArticleMainSection';
import { duplicateArticle } from './duplicateArticle';

const ctx = useNodeCore(['article', 'articleSubFamily', 'articleFamily', 'componentArticle', 'unity']);
beforeAll(() => initKitTexts());
const { mount } = mountForTest();
const articles = () => getStoreByName('article')!;
const A1 = '0190a000-0000-7000-8000-0000000000a1';
const TYPE_LOCK_REASON = "Supprimez d'abord les composants pour changer le type de cet ouvrage";
const FAMILY = '0190a000-0000-7000-8000-0000000000f1';
// What an article must hold to pass validation.
const VALID = { ProcessedInStock: false, ConsideredForRestocking: false, VisibleWorkOrderHistory: false, IsStockUpdated: false, FixedPrice: false };

// Queries of stores the test has no table for answer an empty page.
function answerEmptyPages() {
  ctx.server.on((r) =>
    r.path.endsWith('/fetch') && !ctx.server.tables.has(r.path.slice(0, -'/fetch'.length))
      ? { status: 200, body: { Page: 1, PageSize: 500, TotalItems: 0, TotalPages: 0, Data: [] } }
      : undefined,
  );
}

describe('ArticleMainSection', () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
  afterEach(async () => {
    await advanceAndSettle(1000);
    vi.useRealTimers();
  });

  const section = (article: Record<string, unknown>) => {
    articles().addItemsToCache([{ Id: A1, Type: 'P', Reference: 'ART1', Label: 'Circulateur', ...article }]);
    return mount(
      <SheetContextProvider endpoint="article" entityId={A1}>
        <FormProvider storeName="article" itemId={A1}>
          <ArticleMainSection />
        </FormProvider>
      </SheetContextProvider>,
    );
  };
  const openField = async (view: HTMLElement, field: string) => {
    act(() => void view.querySelector(`[data-field=${field}] [data-combobox]`)!.dispatchEvent(new MouseEvent('click', { bubbles: true })));
    await advanceAndSettle(0);
  };
  const listed = () => [...document.querySelectorAll('[data-combobox-list] [data-option-index]')].map((o) => o.textContent);

  it('lays out the article fields in order, with the type options and their line-type texts', async () => {
    const view = section({});
    expect([...view.querySelectorAll('[data-field]')].map((f) => f.getAttribute('data-field'))).toEqual([
      'Type', 'Reference', 'ScanningCode', 'UnityId', 'Label', 'AdditionalInformation', 'Comment',
      'ArticleFamilyId', 'ArticleSupplierId', 'DeviceBrandId', 'ArticleSubFamilyId', 'ArticleReferenceFromSupplier', 'ArticleReferenceFromBrand',
    ]);
    expect(view.textContent).toContain('Article');
    expect(view.querySelector('[data-field=Label] input')!.getAttribute('placeholder')).toBe("Nom de l'article");
    expect(view.querySelector('[data-field=Type] [data-combobox]')!.textContent).toBe('Pièce');
    await openField(view, 'Type');
    // No clear option: a type is always chosen.
    expect(listed()).toEqual(['Pièce', "Main d'œuvre", 'Ouvrage', 'Déplacement']);
  });

  it.each([
    { family: 'f1', offered: ['--', 'Chaudières', 'Divers'] },
    { family: 'f2', offered: ['--', 'Climatisation', 'Divers'] },
  ])('family $family: the sub-families offered are $offered', async ({ family, offered }) => {
    ctx.server.table('articleSubFamily', [
      { Id: 'sf1', Label: 'Chaudières', ArticleFamilyId: 'f1' },
      { Id: 'sf2', Label: 'Climatisation', ArticleFamilyId: 'f2' },
      { Id: 'sf3', Label: 'Divers', ArticleFamilyId: null },
    ]);
    const view = section({ ArticleFamilyId: family });
    await openField(view, 'ArticleSubFamilyId');
    expect(listed()).toEqual(offered);
  });

  it('the type of a composite article locks once it has a component, and frees when the component goes', async () => {
    // The sheet has loaded the article's collections, so its component rows are known.
    ctx.server.table('article', [{ Id: A1, Type: 'O', Reference: 'OUV1', Label: 'Ouvrage' }]);
    answerEmptyPages();
    await loadEntityRelations('article', A1);
    const view = section({ Type: 'O' });
    const typeLocked = () => view.querySelector('[data-field=Type] [data-combobox]') === null;
    expect(typeLocked()).toBe(false);
    let component = '';
    act(() => {
      component = getStoreByName('componentArticle')!.createItemLocally({ MainArticleId: A1, Label: 'Circulateur', Quantity: 1 });
    });
    expect(typeLocked()).toBe(true);
    expect(view.querySelector('[data-field=Type]')!.getAttribute('title')).toBe(TYPE_LOCK_REASON);
    act(() => getStoreByName('componentArticle')!.revertCreate(component));
    expect(typeLocked()).toBe(false);
  });

  it('without a family the sub-family waits for one', () => {
    const view = section({ ArticleFamilyId: null });
    const field = view.querySelector('[data-field=ArticleSubFamilyId]')!;
    expect(field.getAttribute('title')).toBe("Choisissez d'abord une famille d'articles");
    expect(field.querySelector('[data-combobox]')).toBeNull();
  });
});

describe('duplicateArticle', () => {
  beforeEach(() => {
    useTabsStore.getState().reset();
    useTabsStore.getState().openTab({ id: `article-${A1}`, title: 'ART1', component: null, props: { entityId: A1 } });
  });
  const loadArticle = async () => {
    ctx.server.table('article', [{ Id: A1, Type: 'P', Reference: 'ART1', Label: 'Circulateur', ArticleFamilyId: FAMILY, ...VALID }]);
    answerEmptyPages();
    await articles().getAll();
  };
  const tabIds = () => useTabsStore.getState().tabs.map((t) => t.id);

  it('saves the unsaved changes first, then opens the copy in a new tab while the original stays open', async () => {
    await loadArticle();
    articles().updateItemLocally(A1, { Label: 'Circulateur modifié' });
    ctx.server.on((r) => (r.method === 'PATCH' ? { status: 200, body: { SyncedModels: [{ Id: A1 }], SkippedModels: [], IsSuccess: true } } : undefined));
    ctx.server.requests.length = 0;
    await duplicateArticle(articles().getById(A1)!);
    await settle();
    expect(ctx.toasts).toEqual([]);
    const patch = ctx.server.requests.find((r) => r.method === 'PATCH')!;
    expect(patch.body).toEqual([{ Id: A1, Label: 'Circulateur modifié' }]);
    expect(ctx.server.requests.indexOf(patch)).toBe(0);
    const copyId = articles().getItems().find((a) => a.Id !== A1)!.Id as string;
    expect(articles().getById(copyId)).toMatchObject({ Reference: 'ART1', Label: 'Circulateur modifié', ArticleFamilyId: FAMILY });
    expect(tabIds()).toEqual([`article-${A1}`, `article-${copyId}`]);
    expect(useTabsStore.getState().activeTabId).toBe(`article-${copyId}`);
    expect(useTabsStore.getState().tabs[1]).toMatchObject({ props: { entityId: copyId }, closable: true });
  });

  it.each([
    // The loaded article lacks its required stock flags: the store refuses it and says why.
    { saveEnds: 'refused by validation', record: { ArticleFamilyId: FAMILY }, serverFails: false, copied: true },
    { saveEnds: 'failed on the server', record: { ArticleFamilyId: FAMILY, ...VALID }, serverFails: true, copied: false },
  ])('a save $saveEnds: copied $copied', async ({ record, serverFails, copied }) => {
    ctx.server.table('article', [{ Id: A1, Type: 'P', Reference: 'ART1', Label: 'Circulateur', ...record }]);
    answerEmptyPages();
    await articles().getAll();
    articles().updateItemLocally(A1, { Label: 'Autre' });
    ctx.server.on((r) => (r.method === 'PATCH' ? (serverFails ? { status: 500, body: { Message: 'panne' } } : { status: 200, body: { SyncedModels: [{ Id: A1 }], SkippedModels: [], IsSuccess: true } }) : undefined));
    await duplicateArticle(articles().getById(A1)!);
    await settle();
    expect(ctx.toasts).toHaveLength(1);
    expect(articles().getItems().length).toBe(copied ? 2 : 1);
    expect(tabIds().length).toBe(copied ? 2 : 1);
  });

  it('an article without id is left alone', async () => {
    const save = vi.spyOn(articles(), 'save');
    await duplicateArticle({ Reference: 'X' });
    expect(save).not.toHaveBeenCalled();
    expect(tabIds()).toEqual([`article-${A1}`]);
  });
});
