import { CheckSquare, ListChecks, Repeat, Square } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { callCore } from '../../core/callCore';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { useFormField } from '../../kit/form/useFormField';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { formatMoney } from '../../utils/formatMoney';
import { BankDepositMainSection } from './BankDepositMainSection';

const PAGE_SIZE = 50;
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

const COLUMNS = ['Date', 'Type', 'ChequeNumber', 'ClientBank', 'DepositDate', 'Amount', 'Label'] as const;

function PaymentsTable({ depositId, isNew, selected, onSelect, reload }: { depositId: string; isNew: boolean; selected: ReadonlySet<string>; onSelect: (next: Set<string>) => void; reload: number }) {
  const { t, i18n } = useTranslation('bankDepositSheet');
  const { t: tReceipt } = useTranslation('paymentReceiptSheet');
  const labelOf = useFieldLabeler('paymentReceipt');
  const deposit = useStoreItem(getStoreByName('bankDeposit'), depositId);
  const receipts = getStoreByName('paymentReceipt')!;
  const version = useStoreVersion(receipts);
  const [page, setPage] = useState(1);
  const [answer, setAnswer] = useState<{ ids: string[]; totalPages: number }>({ ids: [], totalPages: 0 });
  const conditions = useMemo(
    () => (deposit ? callCore<unknown[]>('buildEligiblePaymentsQuery', deposit, isNew) : null),
    // The candidates follow the criteria only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [isNew, deposit?.Id, deposit?.Type, deposit?.AgencyId, deposit?.Date, deposit?.VatId, deposit?.AnalyticId, deposit?.ForContract],
  );
  const key = JSON.stringify(conditions);
  useEffect(() => setPage(1), [key]);
  useEffect(() => {
    if (!conditions) return;
    let live = true;
    receipts
      .getAll(PAGE_SIZE, page, { Operator: 'AND', Conditions: conditions as never[] })
      .then((p) => live && setAnswer({ ids: p.itemIds, totalPages: p.totalPages }))
      .catch(() => live && setAnswer({ ids: [], totalPages: 0 }));
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, page, reload]);
  const rows = useMemo(() => answer.ids.map((id) => receipts.getById(id)).filter((r): r is EntityRecord => r !== undefined), [answer, version]); // eslint-disable-line react-hooks/exhaustive-deps
  const toggle = (id: string) => {
    const next = new Set(selected);
    if (next.has(id)) next.delete(id);
    else next.add(id);
    onSelect(next);
  };
  const cell = (row: EntityRecord, key: (typeof COLUMNS)[number]) => {
    const v = row[key];
    if (key === 'Amount') return formatMoney(typeof v === 'number' ? v : 0, 'EUR', i18n.language);
    if (key === 'Type') return textOf(v) ? tReceipt(`types.${String(v)}`, { defaultValue: String(v) }) : '';
    if (key === 'Date' || key === 'DepositDate') return textOf(v) ? formatDateFr(new Date(`${String(v).slice(0, 10)}T00:00:00`)) : '';
    return textOf(v) ?? '';
  };
  const loaded = rows.map((r) => String(r.Id));
  return (
    <FormSection title={t('payments.title')} icon={<ListChecks className="size-4" aria-hidden />} variant="info">
      {isNew && (
        <div className="mb-2 flex gap-2" data-selection-actions>
          <button type="button" className="btn btn-xs" onClick={() => onSelect(nextSelection('all', loaded, selected))} data-check-all>
            <CheckSquare size={12} /> {t('payments.checkAll')}
          </button>
          <button type="button" className="btn btn-xs" onClick={() => onSelect(nextSelection('none', loaded, selected))} data-uncheck-all>
            <Square size={12} /> {t('payments.uncheckAll')}
          </button>
          <button type="button" className="btn btn-xs" onClick={() => onSelect(nextSelection('invert', loaded, selected))} data-invert>
            <Repeat size={12} /> {t('payments.invert')}
          </button>
        </div>
      )}
      <div className="overflow-x-auto">
        <table className="table table-xs" data-deposit-payments>
          <thead>
            <tr>
              <th />
              {COLUMNS.map((c) => (
                <th key={c} className={c === 'Amount' ? 'text-right' : ''}>
                  {labelOf(c)}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => {
              const id = String(row.Id);
              return (
                <tr key={id} data-payment-row={id} className={selected.has(id) ? 'bg-primary/10' : ''}>
                  <td>
                    <input type="checkbox" className="checkbox checkbox-xs" checked={selected.has(id)} onChange={() => toggle(id)} data-payment-check />
                  </td>
                  {COLUMNS.map((c) => (
                    <td key={c} className={c === 'Amount' ? 'text-right' : ''}>
                      {cell(row, c)}
                    </td>
                  ))}
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      {answer.totalPages > 1 && (
        <div className="mt-2 flex items-center justify-center gap-2 text-sm">
          <button type="button" className="btn btn-ghost btn-xs" disabled={page <= 1} onClick={() => setPage((p) => p - 1)} title={t('genericTable:statusBar.previousPage')} aria-label={t('genericTable:statusBar.previousPage')}>
            ‹
          </button>
          <span>
            {page} / {answer.totalPages}
          </span>
          <button type="button" className="btn btn-ghost btn-xs" disabled={page >= answer.totalPages} onClick={() => setPage((p) => p + 1)} title={t('genericTable:statusBar.nextPage')} aria-label={t('genericTable:statusBar.nextPage')}>
            ›
          </button>
        </div>
      )}
    </FormSection>
  );
}

/**
 * The totals of a selection, by the deposit's rule: written on the deposit while it is new (a
 * saved deposit keeps its own).
 */
export function applySelectionTotals(depositId: string, selected: ReadonlySet<string>, isNew: boolean): { PaymentNumber?: number; Amount?: number } | null {
  const deposits = getStoreByName('bankDeposit')!;
  const deposit = deposits.getById(depositId);
  if (!deposit) return null;
  const totals = deposits.run<{ PaymentNumber?: number; Amount?: number } | null>('executeCommandRule', deposit, 'recompute-bank-deposit-totals', { selectedPaymentIds: [...selected] });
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
