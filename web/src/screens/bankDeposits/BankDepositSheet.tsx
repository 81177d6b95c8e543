import { CheckSquare, ListChecks, Repeat, Square } from 'lucide-react';
import type { CommandAnswer } from '../../core/types/store';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFormField } from '../../kit/form/useFormField';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import { listTableProps } from '../../modules/lists/utils/listTableProps';
import type { RowSource } from '../../modules/lists/state/RowSource';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { BankDepositMainSection } from './BankDepositMainSection';
import * as coreOps from '../../modules/bankDeposits/coreOps';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

/** The ids a selection action leaves selected, over the loaded rows. */
export function nextSelection(action: 'all' | 'none' | 'invert', loaded: readonly string[], selected: ReadonlySet<string>): Set<string> {
  if (action === 'all') return new Set(loaded);
  if (action === 'none') return new Set();
  return new Set(loaded.filter((id) => !selected.has(id)));
}

function SelectionSection() {
  const { t } = useTranslation('bankDepositSheet');
  const agency = textOf(useFormField('AgencyId').value);
  // The analytic codes of the deposit's agency or of none; every code while it has no agency.
  const analyticConditions = useMemo(
    () => (agency ? [{ Group: { Operator: 'OR', Conditions: [{ Rule: { AgencyId: agency } }, { Rule: { AgencyId: 'null' } }] } }] : undefined),
    [agency],
  );
  return (
    <FormSection className="h-full" title={t('sections.selection')} icon={<ListChecks className="size-4" aria-hidden />} variant="secondary">
      <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
        <SmartCombobox field="VatId" storeName="vat" />
        <SmartCombobox field="AnalyticId" storeName="analytic" queryConditions={analyticConditions} />
        <NumberInput field="PaymentNumber" decimals={0} />
        <NumberInput field="Amount" decimals={2} suffix="€" />
        <Checkbox field="InAccounting" span={2} />
      </AutoFormGrid>
    </FormSection>
  );
}

/**
 * The receipts a deposit takes, in the lists' table: the payment receipt columns, filters and
 * sorting, under the deposit's own base filter (its receipts once saved, else the candidates
 * its criteria allow). A leading column ticks the receipts; a new deposit also ticks every
 * loaded one, none, or the loaded ones not ticked.
 */
function PaymentsTable({ depositId, isNew, selected, onSelect, reload }: { depositId: string; isNew: boolean; selected: ReadonlySet<string>; onSelect: (next: Set<string>) => void; reload: number }) {
  const { t } = useTranslation('bankDepositSheet');
  const deposit = useStoreItem(getStoreByName('bankDeposit'), depositId);
  const conditions = useMemo(
    () => (deposit ? coreOps.buildEligiblePaymentsQuery(deposit, isNew) : null),
    // The candidates follow the criteria only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [isNew, deposit?.Id, deposit?.Type, deposit?.AgencyId, deposit?.Date, deposit?.VatId, deposit?.AnalyticId, deposit?.ForContract],
  );
  const key = JSON.stringify(conditions);
  const source = useMemo<RowSource>(
    () => ({ type: 'server', baseFilterTree: { Operator: 'AND', Conditions: conditions ?? [{ Rule: { Id: 'null' } }] } }),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- compared by content
    [key],
  );
  const list = useListPage({ entityEndpoint: 'paymentReceipt', source });
  const { onRefresh } = list;
  useEffect(() => {
    if (reload > 0) void onRefresh();
  }, [reload, onRefresh]);
  const loaded = list.pagination?.displayedItemIds ?? [];
  const toggle = useCallback(
    (id: string) => {
      const next = new Set(selected);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      onSelect(next);
    },
    [selected, onSelect],
  );
  const columns = useMemo<TableColumn[]>(
    () => [
      {
        key: '_selected',
        header: t('payments.selected'),
        width: '60px',
        align: 'center',
        sortable: false,
        editable: false,
        render: (_value, row) => {
          const id = String(row.Id);
          return <input type="checkbox" className="checkbox checkbox-xs" aria-label={t('payments.selected')} checked={selected.has(id)} onChange={() => toggle(id)} data-payment-check />;
        },
      },
      ...list.columns.map((c) => ({ ...c, editable: false })),
    ],
    [list.columns, selected, toggle, t],
  );
  const extraActions = useMemo<TableExtraAction[]>(
    () =>
      isNew
        ? [
            { id: 'checkAll', icon: <CheckSquare className="size-4" aria-hidden />, tooltip: t('payments.checkAll'), onClick: () => onSelect(nextSelection('all', loaded, selected)) },
            { id: 'uncheckAll', icon: <Square className="size-4" aria-hidden />, tooltip: t('payments.uncheckAll'), onClick: () => onSelect(nextSelection('none', loaded, selected)) },
            { id: 'invert', icon: <Repeat className="size-4" aria-hidden />, tooltip: t('payments.invert'), onClick: () => onSelect(nextSelection('invert', loaded, selected)) },
          ]
        : [],
    [isNew, t, loaded, selected, onSelect],
  );
  return (
    <div className="h-[28rem] min-h-0" data-deposit-payments>
      <GenericTable
        {...listTableProps(list, false)}
        columns={columns}
        onRefresh={list.onRefresh}
        isRefreshing={list.isRefreshing}
        extraActions={extraActions}
        sectionTitle={t('payments.title')}
        sectionIcon={<ListChecks className="size-4" aria-hidden />}
        compact
      />
    </div>
  );
}

/**
 * The totals of a selection, by the deposit's rule: written on the deposit while it is new (a
 * saved deposit keeps its own).
 */
export function applySelectionTotals(depositId: string, selected: ReadonlySet<string>, isNew: boolean): CommandAnswer | null {
  const deposits = getStoreByName('bankDeposit')!;
  const deposit = deposits.getById(depositId);
  if (!deposit) return null;
  const totals = deposits.run((endpoint) => coreOps.executeCommandRule(endpoint, deposit, 'recompute-bank-deposit-totals', { selectedPaymentIds: [...selected] }));
  // The command answers what differs from the deposit.
  if (totals && isNew && Object.keys(totals).length > 0) deposits.updateItemLocally(depositId, totals);
  return totals;
}

/** The sheet of one bank deposit: its criteria, its totals, and the receipts it takes. */
export function BankDepositSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('bankDepositSheet');
  const sheet = useSheet({ endpoint: 'bankDeposit', id: entityId });
  const deposits = getStoreByName('bankDeposit')!;
  const isNew = deposits.isItemCreated(entityId);
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());
  // Asks the receipts again once a new deposit's receipts are tied to it.
  const [reload, setReload] = useState(0);
  const onSelect = useCallback(
    (next: Set<string>) => {
      setSelected(next);
      applySelectionTotals(entityId, next, deposits.isItemCreated(entityId));
    },
    [entityId, deposits],
  );
  // A new deposit, once saved, ties its selected receipts to itself and saves them.
  const save = useCallback(async () => {
    const wasNew = deposits.isItemCreated(entityId);
    await sheet.save();
    if (!wasNew || deposits.isItemCreated(entityId) || selected.size === 0) return;
    const receipts = getStoreByName('paymentReceipt')!;
    const ids = [...selected];
    receipts.updateItemsLocally(ids.map((id) => ({ id, updates: { BankDepositId: entityId } })));
    await receipts.saveScoped(ids);
    setSelected(new Set());
    setReload((n) => n + 1);
  }, [deposits, entityId, sheet, selected]);
  const date = textOf(sheet.item.Date);
  return (
    <EntitySheet
      endpoint="bankDeposit"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={date ? formatDateFr(new Date(`${date.slice(0, 10)}T00:00:00`)) : t('banner.new')}
      save={save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <div className="p-4" data-bank-deposit-sheet={entityId} data-new={isNew || undefined}>
        <SectionGrid columns={6} spans={[3, 3, 6]} gap={16}>
          <BankDepositMainSection bankDepositId={entityId} />
          <FormProvider storeName="bankDeposit" itemId={entityId}>
            <SelectionSection />
          </FormProvider>
          {textOf(sheet.item.Id) ? <PaymentsTable depositId={entityId} isNew={isNew} selected={selected} onSelect={onSelect} reload={reload} /> : <div />}
        </SectionGrid>
      </div>
    </EntitySheet>
  );
}
