// The planning header's appointment actions and the appointment list's: their texts, their
// order, and which are enabled with no, one or several appointments selected.
import i18next from 'i18next';
import '../../../kit/testing/withDom';
import { act, createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { beforeAll, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import type { EntityRecord } from '../../../core/coreTypes';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import { loadScreenTexts } from '../../../kit/texts/i18n';
import { ENTITY_LIST_CONFIGS } from '../../lists/config/ENTITY_LIST_CONFIGS';
import { toolbarActionToExtraButton } from '../../lists/utils/toolbarActionToExtraButton';
import type { TableExtraAction } from '../../tables/components/GenericTableProps';
import { usePlanningHeaderActions } from '../hooks/usePlanningHeaderActions';
import { buildCommonAppointmentToolbarActions } from './buildCommonAppointmentToolbarActions';

useNodeCore(['appointment']);
beforeAll(async () => {
  await initKitTexts();
  await loadScreenTexts(i18next);
});

const row = (n: number): EntityRecord => ({ Id: `00000000-0000-4000-8000-00000000010${n}` });
const NONE: EntityRecord[] = [];
const ONE = [row(1)];
const SEVERAL = [row(1), row(2)];

// id, tooltip, disabled with no / one / several selected appointments.
const ACTIONS: [string, string, [boolean, boolean, boolean]][] = [
  ['assignToApp', 'Assigner à Ovrek', [true, false, false]],
  ['validate', 'Valider', [true, false, false]],
  ['unvalidate', 'Dévalider', [true, false, false]],
  ['createPaymentReceipt', 'Encaissement', [true, false, true]],
  ['invoiceAndArchive', 'Facturer et archiver', [true, false, false]],
  ['duplicate', 'Dupliquer', [true, false, true]],
  ['createBulkUnavailabilities', 'Créer des indispos', [false, false, false]],
  ['routeOptimization', 'Optimisation (non disponible)', [true, true, true]],
  ['createQuotation', 'Créer un devis', [true, false, true]],
];

describe('the appointment toolbar actions', () => {
  it('are, on the planning, the nine appointment actions in their order', () => {
    expect(buildCommonAppointmentToolbarActions().map((a) => a.id)).toEqual(ACTIONS.map(([id]) => id));
  });

  it('put the list\'s slot search just before the bulk unavailabilities', () => {
    const ids = ENTITY_LIST_CONFIGS.appointment!.toolbarActions!.map((a) => a.id);
    const expected = ACTIONS.map(([id]) => id);
    expected.splice(expected.indexOf('createBulkUnavailabilities'), 0, 'searchSlot');
    expect(ids).toEqual(expected);
  });

  it.each(ACTIONS)('%s reads "%s" and is disabled with none, one, several: %o', (id, tooltip, disabled) => {
    const def = buildCommonAppointmentToolbarActions().find((a) => a.id === id)!;
    const button = (records: EntityRecord[]) => toolbarActionToExtraButton(def, 'appointment', records, { filterTree: null });
    expect(button(ONE).tooltip).toBe(tooltip);
    expect([button(NONE).disabled, button(ONE).disabled, button(SEVERAL).disabled]).toEqual(disabled);
    // The list's button of the same id is the same action.
    expect(ENTITY_LIST_CONFIGS.appointment!.toolbarActions!.find((a) => a.id === id)!.tooltip).toBe(tooltip);
  });

  it('reads the English texts in English', async () => {
    await i18next.changeLanguage('en');
    try {
      const tips = Object.fromEntries(buildCommonAppointmentToolbarActions().map((a) => [a.id, a.tooltip]));
      expect(tips).toMatchObject({ assignToApp: 'Assign to Ovrek', createPaymentReceipt: 'Payment', routeOptimization: 'Optimisation (not available)' });
    } finally {
      await i18next.changeLanguage('fr');
    }
  });

  it('are built again in the new language when the interface language changes, the selection unchanged', async () => {
    let shown: TableExtraAction[] = [];
    function Header({ selected }: { selected: EntityRecord | null }) {
      shown = usePlanningHeaderActions(selected, 1);
      return null;
    }
    const host = document.createElement('div');
    const root = createRoot(host);
    const tip = (id: string) => shown.find((a) => a.id === id)!.tooltip;
    try {
      await act(async () => root.render(createElement(Header, { selected: ONE[0]! })));
      expect(tip('assignToApp')).toBe('Assigner à Ovrek');
      await act(async () => {
        await i18next.changeLanguage('en');
      });
      await act(async () => root.render(createElement(Header, { selected: ONE[0]! })));
      expect([tip('assignToApp'), tip('createPaymentReceipt')]).toEqual(['Assign to Ovrek', 'Payment']);
    } finally {
      await act(async () => root.unmount());
      await i18next.changeLanguage('fr');
    }
  });
});
