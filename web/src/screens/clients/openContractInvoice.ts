import type { EntityRecord } from '../../core/coreTypes';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';

/** Opens the sheet of a contract's invoice; nothing when the contract names none. */
export function openContractInvoice(contract: EntityRecord | null | undefined): void {
  const invoiceId = contract?.InvoiceId;
  if (typeof invoiceId !== 'string' || invoiceId === '') return;
  void openSheet('invoice', invoiceId);
}
