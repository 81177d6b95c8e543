import { CheckSquare, FileText, Loader2, Square, X } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { QuotationDepositOffer } from '../../../core/types/sales';
import { useFilteredStore } from '../../../data/hooks/useFilteredStore';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { loadEntityRelations } from '../../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { formatAmount } from '../../../utils/formatAmount';
import { LINE_TREE_TABLE_OPTIONS } from '../../lines/utils/LINE_TREE_TABLE_OPTIONS';
import { HierarchicalGenericTable } from '../../lines/components/HierarchicalGenericTable';
import { ArticleRefBadge } from '../../tables/cells/articleCellTemplate';
import type { TableExtraAction } from '../../tables/components/GenericTableProps';
import type { TableColumn } from '../../tables/columns/TableColumn';
import { dialogColumn, lineLabel, rowKey } from '../commands/dialogTables';
import * as coreOps from '../../../core/ops.generated';

export interface QuotationLinesPickerModalProps {
  isOpen: boolean;
  /** Absent: any quotation; an id: that client-at-site's quotations; null: none may be chosen. */
  siteClientId?: string | null;
  defaultQuotationId?: string;
  title?: string;
  preselectAll?: boolean;
  loadableCommentsOnly?: boolean;
  showDepositOption?: boolean;
  onConfirm: (quotationId: string, lineIds: string[], deposit?: { amount: number }) => void;
  onClose: () => void;
}

const NONE: readonly unknown[] = [];

/** The lines to pick: only the tick is typed in. */
function pickerColumns(t: (key: string) => string): TableColumn[] {
  const header = (key: string) => t(`quotationLinesPicker.${key}`);
  return [
    dialogColumn('Selected', header('selectColumn'), 72, { type: 'boolean', align: 'center', editable: true, instantCommit: true }),
    dialogColumn('ArticleId', header('reference'), 160, { render: (v) => (typeof v === 'string' && v !== '' ? <ArticleRefBadge articleId={v} /> : '—') }),
    dialogColumn('Label', header('designation'), 380, { render: lineLabel(() => false) }),
    dialogColumn('Quantity', header('quantity'), 110, { type: 'number', align: 'right' }),
    dialogColumn('SalePrice', header('unitPrice'), 140, { type: 'currency', align: 'right' }),
    dialogColumn('Amount', header('amount'), 150, { type: 'currency', align: 'right' }),
  ];
}

/** The quotation's lines to pick: its tree in order, each ticked or not; with the deposit option, the advance invoice to deduct. */
export function QuotationLinesPickerModal(props: QuotationLinesPickerModalProps) {
  if (!props.isOpen) return null;
  return <Picker {...props} />;
}

function Picker({ siteClientId, defaultQuotationId, title, preselectAll = false, loadableCommentsOnly = false, showDepositOption = false, onConfirm, onClose }: QuotationLinesPickerModalProps) {
  const { t, i18n } = useTranslation('quotationSheet');
  const [quotationId, setQuotationId] = useState<string | null>(defaultQuotationId ?? null);
  const [ticked, setTicked] = useState<string[]>([]);
  const [deduct, setDeduct] = useState(true);
  const [loading, setLoading] = useState(false);
  const preselected = useRef<string | null>(null);
  const lineStore = getStoreByName('quotationLine');
  const invoiceStore = getStoreByName('invoice');
  const cached = useFilteredStore(lineStore, 'QuotationId', quotationId);
  useStoreVersion(invoiceStore);

  // A new quotation: no tick, its lines (and invoices) loaded; an older load that ends late changes nothing.
  const current = useRef<string | null>(quotationId);
  useEffect(() => {
    current.current = quotationId;
    preselected.current = null;
    setTicked([]);
    if (!quotationId) return;
    setLoading(true);
    const loads: Promise<unknown>[] = [loadEntityRelations('quotation', quotationId, ['quotationLine'])];
    if (showDepositOption && invoiceStore) loads.push(invoiceStore.getAll(500, 1, { Operator: 'AND', Conditions: [{ Rule: { QuotationId: quotationId } }] }));
    void Promise.allSettled(loads).then(() => {
      if (current.current === quotationId) setLoading(false);
    });
  }, [quotationId, showDepositOption, invoiceStore]);

  const rows = useMemo(() => {
    const live = cached.filter((l) => !lineStore?.isItemDeleted(String(l.Id)));
    const ordered = coreOps.flattenLineTree(live);
    return loadableCommentsOnly ? ordered.filter((l) => l.Type !== 'C' || l.LoadInAppointment === true) : ordered;
  }, [cached, lineStore, loadableCommentsOnly]);

  // Every line ticked once per chosen quotation, the first time its lines are known.
  useEffect(() => {
    if (!preselectAll || !quotationId || rows.length === 0 || preselected.current === quotationId) return;
    preselected.current = quotationId;
    setTicked(rows.map((r) => String(r.Id)));
  }, [preselectAll, quotationId, rows]);

  const offer = useMemo<QuotationDepositOffer | null>(() => {
    if (!showDepositOption || !quotationId || !invoiceStore) return null;
    return coreOps.quotationDepositOffer(invoiceStore.getItems(), quotationId);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [showDepositOption, quotationId, invoiceStore, invoiceStore?.mirror.version]);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  const conditions = useMemo(() => (siteClientId ? [{ Rule: { SiteClientId: siteClientId } }] : NONE), [siteClientId]);
  const allTicked = rows.length > 0 && rows.every((r) => ticked.includes(String(r.Id)));
  const canConfirm = quotationId !== null && ticked.length > 0;
  const confirm = () => {
    if (!quotationId || ticked.length === 0) return;
    const inOrder = rows.map((r) => String(r.Id)).filter((lineId) => ticked.includes(lineId));
    onConfirm(quotationId, inOrder, offer && deduct ? { amount: offer.amount } : undefined);
  };
  const toggle = (id: string, on: boolean) => setTicked((s) => (on ? (s.includes(id) ? s : [...s, id]) : s.filter((x) => x !== id)));
  // Each line with its tick, in tree order; the ticks are handed back in this order.
  const data = useMemo(() => rows.map((r) => ({ ...r, Selected: ticked.includes(String(r.Id)) })), [rows, ticked]);
  const columns = useMemo(() => pickerColumns(t), [t]);
  const tickAll = useMemo<TableExtraAction[]>(
    () => [
      {
        id: 'toggleAll',
        icon: allTicked ? <Square className="size-4" aria-hidden /> : <CheckSquare className="size-4" aria-hidden />,
        tooltip: t(allTicked ? 'quotationLinesPicker.deselectAll' : 'quotationLinesPicker.selectAll'),
        onClick: () => setTicked(allTicked ? [] : rows.map((r) => String(r.Id))),
      },
    ],
    [allTicked, rows, t],
  );

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center" data-lines-picker>
      <div className="absolute inset-0 bg-black/40" onClick={onClose} data-lines-picker-backdrop />
      <div role="dialog" aria-modal="true" className="relative flex h-[85vh] w-[90vw] max-w-[84rem] flex-col rounded-box bg-base-100 shadow-xl">
        <div className="flex items-center gap-3 border-b border-base-300 p-3">
          <FileText size={18} aria-hidden="true" />
          <h2 className="font-semibold">{title ?? t('quotationLinesPicker.title')}</h2>
          <label className="ml-4 flex flex-1 items-center gap-2" data-lines-picker-quotation>
            <span className="text-sm">{t('quotationLinesPicker.devisLabel')}</span>
            <SmartCombobox
              storeName="quotation"
              labelField="QuotationNumber"
              searchFields={['QuotationNumber', 'Name']}
              maxPreloadItems={50}
              queryConditions={conditions}
              value={quotationId}
              onChange={(v) => setQuotationId(typeof v === 'string' && v !== '' ? v : null)}
              placeholder={t('quotationLinesPicker.devisPlaceholder')}
              readOnly={siteClientId === null}
              allowClear={false}
              inputSize="sm"
              className="w-80"
            />
          </label>
          <button type="button" className="btn btn-ghost btn-sm" title={t('quotationLinesPicker.cancel')} aria-label={t('quotationLinesPicker.cancel')} onClick={onClose}>
            <X size={16} />
          </button>
        </div>
        <div className="min-h-0 flex-1 overflow-auto p-3" data-lines-picker-body>
          {!quotationId ? (
            <p className="text-sm text-base-content/60">{t('quotationLinesPicker.noQuotation')}</p>
          ) : loading ? (
            <p className="flex items-center gap-2 text-sm">
              <Loader2 size={16} className="animate-spin" />
              {t('quotationLinesPicker.loading')}
            </p>
          ) : (
            <div className="h-full min-h-[16rem]" data-picker-rows>
              <HierarchicalGenericTable
                data={data}
                columns={columns}
                keyExtractor={rowKey}
                policy={LINE_TREE_TABLE_OPTIONS}
                onUpdateItem={(key, changes) => {
                  if ('Selected' in changes) toggle(key, changes.Selected === true);
                }}
                isCellModified={() => false}
                availableModes={['cells']}
                extraActions={tickAll}
                sectionTitle={t('quotationLinesPicker.linesSection')}
                disableDnD
                compact
              />
            </div>
          )}
        </div>
        <div className="flex items-center gap-2 border-t border-base-300 p-3">
          {offer && (
            <label className="label cursor-pointer gap-2" data-lines-picker-deposit>
              <input type="checkbox" className="checkbox checkbox-sm" checked={deduct} onChange={(e) => setDeduct(e.target.checked)} />
              <span className="label-text">{t('quotationLinesPicker.deductDeposit', { number: offer.invoiceNumber ?? '', amount: formatAmount(offer.amount, 'EUR', i18n.language) })}</span>
            </label>
          )}
          <div className="flex-1" />
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('quotationLinesPicker.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!canConfirm} onClick={confirm} data-lines-picker-confirm>
            {t('quotationLinesPicker.confirm')}
          </button>
        </div>
      </div>
    </div>
  );
}
