// @vitest-environment happy-dom
// The action log page's own texts follow the page's language; the recorded counts are drawn in it.
import i18next from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { useActivityLogStore } from '../state/useActivityLogStore';
import { ActionLogPage } from './ActionLogPage';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// Entities the log names without a store of this page: their raw names, no core needed.
vi.mock('../../../data/stores/storeRegistry', () => ({ hasStore: () => false, getStoreByName: () => undefined }));

let root: Root | undefined;
beforeAll(() => initKitTexts());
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

async function render(language: string) {
  await i18next.changeLanguage(language);
  recordSome();
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(<ActionLogPage />);
  });
  return host;
}

const texts = (host: HTMLElement, selector: string) => [...host.querySelectorAll(selector)].map((e) => e.textContent?.trim());

describe('action log page texts', () => {
  it.each([
    { language: 'fr', title: 'Journal des actions', clear: 'Vider le journal', heads: ['Heure', 'Entité', 'Action', 'Item', 'Cascade', 'Source'], reverted: '3 éléments annulés', saved: '1 élément sauvegardé', kind: 'Annulation totale', none: '(aucune modification)', user: '👤 Utilisateur' },
    { language: 'en', title: 'Action log', clear: 'Clear the log', heads: ['Time', 'Entity', 'Action', 'Item', 'Cascade', 'Source'], reverted: '3 items reverted', saved: '1 item saved', kind: 'Revert all', none: '(no change)', user: '👤 User' },
    { language: 'es', title: 'Registro de acciones', clear: 'Vaciar el registro', heads: ['Hora', 'Entidad', 'Acción', 'Elemento', 'Cascada', 'Origen'], reverted: '3 elementos anulados', saved: '1 elemento guardado', kind: 'Anulación total', none: '(sin cambios)', user: '👤 Usuario' },
  ])('in $language', async ({ language, title, clear, heads, reverted, saved, kind, none, user }) => {
    const host = await render(language);
    expect(host.querySelector('h2')?.textContent).toBe(title);
    expect(texts(host, 'button').some((b) => b === clear)).toBe(true);
    expect(texts(host, 'th')).toEqual(heads);
    const items = texts(host, 'tbody tr td:nth-child(4)');
    expect(items).toContain(reverted);
    expect(items).toContain(saved);
    expect(texts(host, '.badge')).toContain(kind);
    const cascades = [...host.querySelectorAll('[data-testid="log-cascade"]')].flatMap((e) => (e.textContent ?? '').split('\n'));
    expect(cascades.map((l) => l.trim())).toContain(none);
    expect(texts(host, 'tbody tr td:nth-child(6)')).toContain(user);
  });
});
