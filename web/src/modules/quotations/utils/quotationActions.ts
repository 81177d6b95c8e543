// The ten business commands of a quotation, shared by the sheet's banner and the quotation
// list's toolbar: one table, in the order both show them.
import i18next from 'i18next';
import {
  Banknote, CalendarPlus, ClipboardCheck, Copy, FileCheck, FilePlus, HardHat, Mail, ShoppingCart, Truck,
} from 'lucide-react';
import { createElement, type ComponentType } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { notify } from '../../../kit/dialogs/notify';
import type { ToolbarActionDef } from '../../lists/config/ToolbarActionDef';
import { listActionHandlers } from '../../lists/state/listActionHandlers';
import * as coreOps from '../../../core/ops.generated';

export interface QuotationAction {
  /** The action id of the quotation's lock machine. */
  id: string;
  /** The text key in the "quotationSheet" namespace. */
  key: string;
  /** The French text, shown when the key has no text. */
  fr: string;
  icon: ComponentType<{ size?: number | string; className?: string }>;
}

export const QUOTATION_ACTION_LIST: readonly QuotationAction[] = Object.freeze([
  { id: 'sendByEmail', key: 'actions.sendEmail', fr: 'Envoyer par email', icon: Mail },
  { id: 'createPaymentReceipt', key: 'actions.createDownPayment', fr: 'Acompte', icon: Banknote },
  { id: 'createAdvanceInvoice', key: 'actions.invoiceDownPayment', fr: "Facture d'acompte", icon: FilePlus },
  { id: 'createAppointment', key: 'actions.createAppointment', fr: 'Créer RDV', icon: CalendarPlus },
  { id: 'duplicate', key: 'actions.duplicate', fr: 'Dupliquer', icon: Copy },
  { id: 'generatePurchases', key: 'actions.generatePurchases', fr: 'Générer achats', icon: ShoppingCart },
  { id: 'createFinalInvoice', key: 'actions.invoice', fr: 'Facturer', icon: FileCheck },
  { id: 'setWorkCompletion', key: 'actions.workCompletion', fr: 'Fin des travaux', icon: ClipboardCheck },
  { id: 'createDeliveryNote', key: 'actions.deliver', fr: 'Livrer', icon: Truck },
  { id: 'createConstructionSite', key: 'actions.createConstructionSite', fr: 'Générer chantier', icon: HardHat },
]);

/** The action's text in the interface language; the banner names the purchases with the reservations when the company reserves. */
export function quotationActionTitle(action: QuotationAction, withReservations = false): string {
  const key = action.id === 'generatePurchases' && withReservations ? 'actions.generatePurchasesWithReservations' : action.key;
  const fr = key === action.key ? action.fr : 'Générer achats et réservations';
  return i18next.t(`quotationSheet:${key}`, { defaultValue: fr });
}

/**
 * Runs a command on one quotation: the handler its screen registered for the quotation list,
 * else the word that the command is not available yet (never a silent click).
 */
export function runQuotationAction(actionId: string, quotation: EntityRecord): void {
  const handler = listActionHandlers.get('quotation', actionId);
  if (handler) {
    void handler([quotation], { filterTree: null });
    return;
  }
  notify.info(i18next.t('genericTable:listActions.unavailable', { defaultValue: "Cette action n'est pas encore disponible." }));
}

const hasAppointmentRight = (record: EntityRecord) => {
  try {
    return coreOps.canCreateAppointmentFromQuotation(record) === true;
  } catch {
    return false;
  }
};

/**
 * The quotation list's toolbar: the ten commands, each for exactly one selected row ("Créer RDV"
 * only for a quotation the core allows an appointment from). The list always says "Générer achats".
 */
export function quotationToolbarActions(): ToolbarActionDef[] {
  return QUOTATION_ACTION_LIST.map((action) => ({
    id: action.id,
    tooltip: quotationActionTitle(action),
    icon: createElement(action.icon, { size: 16 }),
    variant: 'btn-ghost',
    requiresSelection: true,
    disabled: (records: EntityRecord[]) => records.length !== 1 || (action.id === 'createAppointment' && !hasAppointmentRight(records[0]!)),
    onClick: (records: EntityRecord[]) => {
      if (records.length === 1) runQuotationAction(action.id, records[0]!);
    },
  }));
}
