// @vitest-environment happy-dom
// The action log page's own texts follow the page's language; the recorded counts are drawn in
// it. Its roots are the shared table's rows: "Heure" sorts them, the filter bar's "Rule" keeps
// the roots whose cascade ran that rule, and they come 50 to a page.
import i18next from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { layOutTableGrid } from '../../../kit/testing/layOutTableGrid';
import { OVERFLOW_MENU_ID } from '../../tables/toolbar/OVERFLOW_MENU_ID';
import { useActivityLogStore } from '../state/useActivityLogStore';
import { ActionLogPage } from './ActionLogPage';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// Entities the log names without a store of this page: their raw names, no core needed.
vi.mock('../../../data/stores/storeRegistry', () => ({ hasStore: () => false, getStoreByName: () => undefined }));

let root: Root | undefined;
// Without a resize observer the table measures its grid at once (this DOM's never reports).
const observer = globalThis.ResizeObserver;
beforeAll(() => {
  vi.stubGlobal('ResizeObserver', undefined);
  // Tall enough for a whole page of roots.
  layOutTableGrid(1600, 2400);
  return initKitTexts();
});
afterAll(() => vi.stubGlobal('ResizeObserver', observer));
afterEach(async () => {
  await act(async () => root?.unmount());
  document.body.innerHTML = '';
  useActivityLogStore.getState().clearLocal();
  await i18next.changeLanguage('fr');
});

function recordSome() {
  const log = useActivityLogStore.getState();
  log.clearLocal();
  const revert = log.push({ entityName: 'bench', itemId: '', itemDisplay: '3 éléments annulés', count: 3, action: 'revertAll', source: 'user' });
  for (const id of ['a', 'b', 'c']) log.push({ ParentId: revert, entityName: 'bench', itemId: id, itemDisplay: id, action: 'revert', source: 'user' });
  const edit = log.push({ entityName: 'bench', itemId: 'x', itemDisplay: 'X', action: 'update', source: 'user', changes: [{ field: 'A', before: 1, after: 2 }] });
  log.push({ ParentId: edit, entityName: 'bench', itemId: 'x', itemDisplay: 'X', action: 'update', source: 'rule', ruleName: 'NoChangeRule', changes: [] });
  log.push({ entityName: 'bench', itemId: '', itemDisplay: '1 élément sauvegardé', count: 1, action: 'saveAll', source: 'user' });
}

async function render(language: string, fill = recordSome) {
  await i18next.changeLanguage(language);
  fill();
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(<ActionLogPage />);
  });
  return host;
}

const click = async (element: Element | null | undefined) => {
  expect(element).toBeTruthy();
  await act(async () => {
    (element as HTMLElement).dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
    (element as HTMLElement).click();
  });
};
/** The banner's "clear" action as shown, or as its overflow menu lists it where this DOM gives it no room. */
async function clearActionLabel(host: HTMLElement): Promise<string | null | undefined> {
  const shown = host.querySelector('[data-action-id="clear-log"] button');
  if (shown) return shown.getAttribute('aria-label');
  await click(host.querySelector(`[data-action-id="${OVERFLOW_MENU_ID}"] button`));
  return host.querySelector('[data-menu-action-id="clear-log"]')?.textContent?.trim();
}
const texts = (host: HTMLElement, selector: string) => [...host.querySelectorAll(selector)].map((e) => e.textContent?.trim());

describe('action log page texts', () => {
  it.each([
    { language: 'fr', title: 'Journal des actions', clear: 'Vider le journal', heads: ['Heure', 'Entité', 'Action', 'Item', 'Cascade', 'Source'], reverted: '3 éléments annulés', saved: '1 élément sauvegardé', kind: 'Annulation totale', none: '(aucune modification)', user: '👤 Utilisateur' },
    { language: 'en', title: 'Action log', clear: 'Clear the log', heads: ['Time', 'Entity', 'Action', 'Item', 'Cascade', 'Source'], reverted: '3 items reverted', saved: '1 item saved', kind: 'Revert all', none: '(no change)', user: '👤 User' },
    { language: 'es', title: 'Registro de acciones', clear: 'Vaciar el registro', heads: ['Hora', 'Entidad', 'Acción', 'Elemento', 'Cascada', 'Origen'], reverted: '3 elementos anulados', saved: '1 elemento guardado', kind: 'Anulación total', none: '(sin cambios)', user: '👤 Usuario' },
  ])('in $language', async ({ language, title, clear, heads, reverted, saved, kind, none, user }) => {
    const host = await render(language);
    expect(host.querySelector('[data-section-title]')?.textContent).toBe(title);
    expect(await clearActionLabel(host)).toBe(clear);
    expect(texts(host, 'thead th [data-header-label]')).toEqual(heads);
    const items = texts(host, '[data-log-item]');
    expect(items).toContain(reverted);
    expect(items).toContain(saved);
    expect(texts(host, '.badge')).toContain(kind);
    const cascades = [...host.querySelectorAll('[data-testid="log-cascade"]')].flatMap((e) => (e.textContent ?? '').split('\n'));
    expect(cascades.map((l) => l.trim())).toContain(none);
    expect(texts(host, 'tbody tr td:nth-child(6)')).toContain(user);
    expect(host.querySelector('[data-pager] [data-page-label]')?.textContent).toMatch(/1\D+1/);
  });
});

const rootItems = (host: HTMLElement) => texts(host, '[data-log-item]');

/** Three user edits, the middle one followed by a rule. */
function recordEdits(count = 3) {
  const log = useActivityLogStore.getState();
  log.clearLocal();
  for (let i = 1; i <= count; i += 1) {
    const edit = log.push({ entityName: 'bench', itemId: `r${i}`, itemDisplay: `R${i}`, action: 'update', source: 'user', changes: [{ field: 'A', before: 0, after: i }] });
    if (i === 2) log.push({ ParentId: edit, entityName: 'bench', itemId: `r${i}`, itemDisplay: `R${i}`, action: 'update', source: 'rule', ruleName: 'SecondRule', changes: [{ field: 'B', before: 0, after: 1 }] });
  }
}

describe('action log page table', () => {
  it('sorts the roots on "Heure", newest first by default and oldest first ascending', async () => {
    const host = await render('fr', recordEdits);
    expect(rootItems(host)).toEqual(['R3', 'R2', 'R1']);
    await click(host.querySelector('thead th[data-column-key="timeLabel"] [data-column-options]'));
    await click(document.querySelector('[data-column-menu="timeLabel"] [data-sort-entry="ASC"]'));
    expect(rootItems(host)).toEqual(['R1', 'R2', 'R3']);
    expect(host.querySelector('thead th[data-column-key="timeLabel"] [data-sort-icon="ASC"]')).not.toBeNull();
  });

  it('keeps, with the filter bar\'s "Rule", the roots whose cascade ran it', async () => {
    const host = await render('fr', recordEdits);
    await click(host.querySelector('[data-filter-builder] input'));
    const field = [...document.querySelectorAll('[data-filter-step="field"] button')].find((b) => b.textContent?.startsWith('Rule'));
    await click(field);
    const option = [...document.querySelectorAll('[data-filter-step="value"] button, [data-filter-step="value"] [role="option"]')].find((b) => b.textContent?.trim() === 'SecondRule');
    await click(option);
    expect(rootItems(host)).toEqual(['R2']);
  });

  it('shows 50 roots a page', async () => {
    const host = await render('fr', () => recordEdits(60));
    expect(rootItems(host)).toHaveLength(50);
    await click(host.querySelector('[data-pager] [data-page-next]'));
    expect(rootItems(host)).toHaveLength(10);
    expect(rootItems(host)[9]).toBe('R1');
  });
});
