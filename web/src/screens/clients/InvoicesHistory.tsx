import type { EntityRecord } from '../../core/coreTypes';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { INVOICE_ALLOCATIONS_TABLE, INVOICES_TABLE } from './clientHistoryTables';
import { HistoryMasterDetail } from './HistoryMasterDetail';

const openReceipt = (allocation: EntityRecord) => void openSheet('paymentReceipt', allocation.PaymentReceiptId as string | null);

/** The client's invoices, and the payments allocated to the invoice last selected. */
export function InvoicesHistory({ clientId }: { clientId: string }) {
  return <HistoryMasterDetail master={INVOICES_TABLE} detail={INVOICE_ALLOCATIONS_TABLE} clientId={clientId} layout="column" openAllocation={openReceipt} />;
}
