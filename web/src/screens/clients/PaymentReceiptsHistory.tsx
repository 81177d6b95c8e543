import type { EntityRecord } from '../../core/coreTypes';
import { openSheet } from '../../modules/tabs/hooks/useTabNavigation';
import { PAYMENT_RECEIPTS_TABLE, RECEIPT_ALLOCATIONS_TABLE } from './clientHistoryTables';
import { HistoryMasterDetail } from './HistoryMasterDetail';
import * as coreOps from '../../modules/clientPanels/coreOps';

/** Opens the document an allocation pays: its invoice, else its quotation, else its appointment. */
export function openAllocationTarget(allocation: EntityRecord): void {
  const target = coreOps.allocationTarget(allocation);
  if (target) void openSheet(target.endpoint, target.id);
}

/** The client's payment receipts, and the allocations of the receipt last selected. */
export function PaymentReceiptsHistory({ clientId }: { clientId: string }) {
  return <HistoryMasterDetail master={PAYMENT_RECEIPTS_TABLE} detail={RECEIPT_ALLOCATIONS_TABLE} clientId={clientId} layout="row" openAllocation={openAllocationTarget} />;
}
