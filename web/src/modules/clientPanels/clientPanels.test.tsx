// The client panels' cards and sections over the core's stores: a contract card opens its
// client's sheet only when the client-at-site is known, a bonus whose aid is gone keeps its
// text as placeholder, and the references take trimmed texts and never a blank one.
import '../../kit/testing/withDom';
import { act } from 'react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { mountForTest } from '../../kit/search/testing/mountForTest';
import { settle } from '../../kit/search/testing/settle';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { ContractCard } from './components/ContractCard';
import { DocumentReferenceColumn } from './components/DocumentReferenceColumn';

const opened = vi.hoisted(() => [] as unknown[][]);
vi.mock('../tabs/hooks/useTabNavigation', async (original) => ({
  ...(await original<object>()),
  openSheet: async (...args: unknown[]) => {
    opened.push(args);
  },
}));

useNodeCore(['siteClient', 'contract', 'reference']);
beforeAll(() => initKitTexts());
beforeEach(() => {
  opened.length = 0;
});
const { mount } = mountForTest();

describe('ContractCard', () => {
  it.each([
    { how: 'its client-at-site known', link: true, opens: [['client', 'c1', { initialTab: 'contrats' }]] },
    { how: 'its client-at-site not loaded', link: false, opens: [] },
  ])('with $how, a click opens $opens', async ({ link, opens }) => {
    if (link) getStoreByName('siteClient')!.addItemsToCache([{ Id: 'sc1', ClientId: 'c1', SiteId: 's1' }]);
    const view = mount(<ContractCard contract={{ Id: 'k1', SiteClientId: 'sc1', ContractNumber: 'CT-1', AmountIncludingTax: 1234.5, Active: true }} />);
    await settle();
    expect(view.textContent).toContain('1\u202f234,50\u00a0€');
    act(() => (view.querySelector('[data-card="contract"]') as HTMLElement).click());
    await settle();
    expect(opened).toEqual(opens);
  });
});

describe('DocumentReferenceColumn', () => {
  const type = (input: HTMLInputElement, text: string) =>
    act(() => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      setter.call(input, text);
      input.dispatchEvent(new Event('input', { bubbles: true }));
      input.dispatchEvent(new FocusEvent('blur', { bubbles: false }));
      input.dispatchEvent(new FocusEvent('focusout', { bubbles: true }));
    });

  it('a blank text creates nothing, a text is created trimmed, and a column on another key changes nothing', async () => {
    const references = getStoreByName('reference')!;
    const view = mount(<DocumentReferenceColumn fkField="QuotationId" documentId="q1" isExternal label="Vos références" />);
    await settle();
    type(view.querySelector('input')!, '  ');
    await settle();
    expect(references.getItems()).toHaveLength(0);
    type(view.querySelector('input')!, '  BC-77 ');
    await settle();
    expect(references.getItems().map((r) => [r.Label, r.QuotationId, r.IsExternal])).toEqual([['BC-77', 'q1', true]]);
    const other = mount(<DocumentReferenceColumn fkField="ContractId" documentId="q1" isExternal label="Vos références" />);
    await settle();
    type(other.querySelector('input')!, 'Autre');
    await settle();
    expect(references.getItems()).toHaveLength(1);
  });
});
