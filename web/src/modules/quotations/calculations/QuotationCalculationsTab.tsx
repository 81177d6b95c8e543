import { useMemo } from 'react';
import { useFilteredStore } from '../../../data/hooks/useFilteredStore';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { parameterValue } from '../../../kit/form/parameterValue';
import { QuotationGroupsTable } from './QuotationGroupsTable';
import { QuotationRecalcSection } from './QuotationRecalcSection';
import { QuotationTotalsTable } from './QuotationTotalsTable';
import * as coreOps from '../../../core/ops.generated';

/**
 * The "Calculs" tab: the quotation's purchase, cost and sale prices by kind and by group of
 * lines, computed from the lines the page holds (unsaved edits included), and the form that
 * recalculates every line's prices.
 */
export function QuotationCalculationsTab({ quotationId, isReadOnly = false }: { quotationId: string; isReadOnly?: boolean }) {
  const lineStore = getStoreByName('quotationLine');
  const lines = useFilteredStore(lineStore, 'QuotationId', quotationId);
  const quotation = useStoreItem(getStoreByName('quotation'), quotationId);
  const parameters = useStoreVersion(getStoreByName('parameter'));
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const [marginMinRate, brandMargin] = useMemo(() => [parameterValue('minimumQuoteMarginRate'), parameterValue('brandMargin') ?? null], [parameters]);
  const tree = useMemo(() => {
    const live = lines.filter((l) => !lineStore?.isItemDeleted(String(l.Id)));
    return coreOps.buildPricingSummaryTree(live, brandMargin);
  }, [lines, lineStore, brandMargin]);
  return (
    <div className="grid h-full min-h-0 grid-cols-1 gap-3 xl:grid-cols-3" data-calculations-tab={quotationId}>
      <div className="flex flex-col gap-3">
        <QuotationTotalsTable total={tree.total} marginMinRate={marginMinRate} />
        <QuotationRecalcSection quotationId={quotationId} disabled={isReadOnly || !quotation} isCustomerOrder={quotation?.CustomerOrder === true} />
      </div>
      <div className="min-h-0 xl:col-span-2">
        <QuotationGroupsTable groups={tree.groups} marginMinRate={marginMinRate} />
      </div>
    </div>
  );
}
