// Record labels through the request batcher, and the contract status badge.
import '../testing/withDom';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { initKitTexts } from '../testing/initKitTexts';
import { ContractStatusBadge } from './ContractStatusBadge';
import { EntityLabel } from './EntityLabel';
import { advanceAndSettle } from './testing/advanceAndSettle';
import { mountForTest } from './testing/mountForTest';

const ctx = useNodeCore(['article']);
beforeAll(() => initKitTexts());
const { mount } = mountForTest();
beforeEach(() => vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] }));
afterEach(() => vi.useRealTimers());

const UUID = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;

describe('EntityLabel', () => {
  it('the labels of 30 uncached ids cost one request; an id the server lacks shows the warning', async () => {
    ctx.server.table('article', Array.from({ length: 30 }, (_, i) => ({ Id: UUID(i), Reference: `R${i}`, Label: `Article ${i}` })));
    const ids = [...Array.from({ length: 30 }, (_, i) => UUID(i)), UUID(999)];
    const view = mount(
      <>
        {ids.map((id) => (
          <div key={id} data-row={id}>
            <EntityLabel storeName="article" id={id} labelField="Label" />
          </div>
        ))}
        <div data-row="none">
          <EntityLabel storeName="article" id={null} />
        </div>
      </>,
    );
    expect(view.querySelectorAll('[data-entity-label="loading"]')).toHaveLength(31);
    await advanceAndSettle(1000);
    expect(ctx.server.requests.filter((r) => r.path === 'article/fetch')).toHaveLength(1);
    const row = (id: string) => view.querySelector(`[data-row="${id}"]`)!;
    expect(row(UUID(7)).textContent).toBe('Article 7');
    expect(row(UUID(999)).querySelector('[data-entity-label="unavailable"]')!.getAttribute('title')).toBe(`Donnée introuvable (id ${UUID(999)})`);
    expect(row('none').textContent).toBe('—');
  });
});

describe('ContractStatusBadge', () => {
  it.each([
    { contract: { Active: true }, text: '✓Actif', tone: 'badge-success' },
    { contract: { Active: true, CancellationDate: '2027-01-31' }, text: '⬤Actif / Résilié', tone: 'badge-warning' },
    { contract: { Active: false, PrintedProposal: true }, text: '⧖Proposé', tone: 'badge-info' },
    { contract: { Active: false }, text: '✘Inactif', tone: 'badge-error' },
    { contract: { Active: false, CancellationDate: '2025-01-31' }, text: '✘Résilié', tone: 'badge-error' },
  ])('$text', ({ contract, text, tone }) => {
    const badge = mount(<ContractStatusBadge contract={{ Id: 'k1', ...contract }} />).firstElementChild!;
    expect(badge.textContent).toBe(text);
    expect(badge.className).toContain(tone);
  });
});
