// The purchase list's three actions and their dialogs: a price request to one supplier, the
// generation of supplier orders and the replenishment of the stock. The server does not offer
// them yet: each confirmed dialog ends with the not-implemented outcome.
import { CheckCheck, X } from 'lucide-react';
import { type ReactNode, useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { loadByIds } from '../../data/loading/loadByIds';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableExtraAction } from '../../modules/tables/components/GenericTableProps';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { idText, screenColumn, store, text, tx } from './stockShared';

const NS = 'purchaseSheet';
const DASH = '—';

function open<T>(render: (done: (value: T | null) => void) => ReactNode): Promise<T | null> {
  return new Promise((resolve) => {
    mountDetachedRoot((close) =>
      render((value) => {
        close();
        resolve(value);
      }),
    MODAL_LAYER_CLASS);
  });
}

const notImplemented = (labelKey: string) => handleUcaOutcome({ outcome: 'not-implemented' }, { label: tx(NS, labelKey) });

function Footer({ onCancel, confirm, onConfirm, disabled }: { onCancel: () => void; confirm: string; onConfirm: () => void; disabled?: boolean }) {
  const { t } = useTranslation(NS);
  return (
    <>
      <button type="button" className="btn btn-ghost btn-sm" onClick={onCancel}>
        {t('common.cancel')}
      </button>
      <button type="button" className="btn btn-primary btn-sm" disabled={disabled} onClick={onConfirm}>
        {confirm}
      </button>
    </>
  );
}

// ---- Price request

export interface PriceRequestChoice {
  supplierId: string;
  purchaseIds: string[];
}

/** The purchases a price request offers: the selected ones, else every cached purchase not on an order yet. */
export function priceRequestPurchases(selected: readonly EntityRecord[]): EntityRecord[] {
  if (selected.length > 0) return [...selected];
  return store('purchase')
    .getItems()
    .filter((p) => idText(p.SupplierOrderId) === null);
}

const keyOf = (record: EntityRecord) => String(record.Id);

/** A purchase as the price request's table shows it, ticked or not. */
function priceRequestRecord(p: EntityRecord, selected: boolean): EntityRecord {
  return {
    Id: String(p.Id),
    Selected: selected,
    Reference: text(store('article').getById(idText(p.ArticleId))?.Reference),
    Designation: text(p.Designation),
    Supplier: text(store('articleSupplier').getById(idText(p.ArticleSupplierId))?.Name),
    Quantity: p.Amount ?? null,
  };
}

/** The price request's columns: only the tick is typed in. */
function priceRequestColumns(t: (key: string) => string): TableColumn[] {
  const header = (key: string) => t(`priceRequest.columns.${key}`);
  return [
    screenColumn('Selected', header('selected'), 64, { type: 'boolean', align: 'center', editable: true, instantCommit: true }),
    screenColumn('Reference', header('reference'), 150, {
      render: (v) => (text(v) ? <span className="badge badge-ghost badge-sm">{text(v)}</span> : DASH),
    }),
    screenColumn('Designation', header('designation'), 260),
    screenColumn('Supplier', header('supplier'), 160),
    screenColumn('Quantity', header('quantity'), 90, { type: 'number', align: 'right' }),
  ];
}

export function PriceRequestDialog({ purchases, onDone }: { purchases: readonly EntityRecord[]; onDone: (choice: PriceRequestChoice | null) => void }) {
  const { t } = useTranslation(NS);
  const [ready, setReady] = useState(false);
  const [ticked, setTicked] = useState<ReadonlySet<string>>(() => new Set(purchases.map((p) => String(p.Id))));
  const [supplierId, setSupplierId] = useState<string | null>(null);
  useEffect(() => {
    let live = true;
    const ignore = () => null;
    void Promise.all([
      loadByIds('article', purchases.map((p) => idText(p.ArticleId))).catch(ignore),
      loadByIds('articleSupplier', purchases.map((p) => idText(p.ArticleSupplierId))).catch(ignore),
    ]).then(() => live && setReady(true));
    return () => {
      live = false;
    };
  }, [purchases]);
  const title = t('priceRequest.title');
  const print = () => {
    if (ticked.size === 0) return notify.warning(t('priceRequest.noPurchase'), title);
    if (!supplierId) return notify.warning(t('priceRequest.noSupplier'), title);
    onDone({ supplierId, purchaseIds: purchases.map((p) => String(p.Id)).filter((id) => ticked.has(id)) });
  };
  const tick = useCallback((updates: readonly { id: string; updates: Record<string, unknown> }[]) => {
    setTicked((current) => {
      const next = new Set(current);
      for (const u of updates) {
        if (!('Selected' in u.updates)) continue;
        if (u.updates.Selected === true) next.add(u.id);
        else next.delete(u.id);
      }
      return next;
    });
  }, []);
  const columns = useMemo(() => priceRequestColumns(t), [t]);
  // Rebuilt once the articles and suppliers are loaded, so that their references and names show.
  const data = useMemo(
    () => new Map(ready ? purchases.map((p) => [String(p.Id), priceRequestRecord(p, ticked.has(String(p.Id)))]) : []),
    [purchases, ticked, ready],
  );
  const actions = useMemo<TableExtraAction[]>(
    () => [
      {
        id: 'tick-all',
        icon: <CheckCheck className="size-4" aria-hidden />,
        tooltip: t('priceRequest.tickAll'),
        onClick: () => setTicked(new Set(purchases.map((p) => String(p.Id)))),
      },
      { id: 'untick-all', icon: <X className="size-4" aria-hidden />, tooltip: t('priceRequest.untickAll'), onClick: () => setTicked(new Set()) },
    ],
    [t, purchases],
  );
  return (
    <ClientModalFrame
      title={title}
      closeLabel={t('common.cancel')}
      onClose={() => onDone(null)}
      widthClass="w-[48rem]"
      testId="price-request-dialog"
      footer={
        <div className="flex w-full items-end justify-between gap-3">
          <div className="w-64">
            <SmartCombobox label={t('priceRequest.supplier')} storeName="articleSupplier" value={supplierId} onChange={(v) => setSupplierId(idText(v))} />
          </div>
          <div className="flex gap-2">
            {/* Kept enabled with nothing ticked: the warning says what is missing. */}
            <Footer onCancel={() => onDone(null)} confirm={t('priceRequest.print')} onConfirm={print} />
          </div>
        </div>
      }
    >
      {!ready ? (
        <p className="text-sm">{t('common.loading')}</p>
      ) : purchases.length === 0 ? (
        <p className="text-sm">{t('priceRequest.empty')}</p>
      ) : (
        <div className="h-[50vh]" data-price-request-rows="">
          <GenericTable
            data={data}
            columns={columns}
            keyExtractor={keyOf}
            getCachedItem={(id) => data.get(id)}
            onUpdateItem={(id, changes) => tick([{ id, updates: changes }])}
            onUpdateItemsBatch={tick}
            isCellModified={() => false}
            availableModes={['cells']}
            extraActions={actions}
            compact
            sectionTitle={t('priceRequest.tableTitle')}
          />
        </div>
      )}
    </ClientModalFrame>
  );
}

export async function requestPriceQuote(selected: readonly EntityRecord[]): Promise<void> {
  const purchases = priceRequestPurchases(selected);
  const choice = await open<PriceRequestChoice>((done) => <PriceRequestDialog purchases={purchases} onDone={done} />);
  if (choice) notImplemented('actions.requestPriceQuote');
}

// ---- Supplier order generation

export type GenerateChoice = { mode: 'selected'; purchaseIds: string[] } | { mode: 'filtered'; purchaseIds: [] };

export function GenerateOrdersDialog({ selected, onDone }: { selected: readonly EntityRecord[]; onDone: (choice: GenerateChoice | null) => void }) {
  const { t } = useTranslation(NS);
  const [mode, setMode] = useState<'selected' | 'filtered'>(selected.length > 0 ? 'selected' : 'filtered');
  const generate = () => {
    if (mode === 'filtered') return onDone({ mode, purchaseIds: [] });
    const without = selected.filter((p) => idText(p.ArticleSupplierId) === null);
    if (without.length > 0)
      notify.warning(
        t('generate.withoutSupplier', { count: without.length, items: without.map((p) => text(p.Designation) || DASH).join(', ') }),
        t('actions.generateOrders'),
      );
    const kept = selected.filter((p) => idText(p.ArticleSupplierId) !== null);
    if (kept.length === 0) return;
    onDone({ mode, purchaseIds: kept.map((p) => String(p.Id)) });
  };
  const radio = (value: 'selected' | 'filtered', label: string, disabled: boolean) => (
    <label className={`flex items-center gap-2 text-sm ${disabled ? 'opacity-50' : ''}`}>
      <input type="radio" className="radio radio-sm" name="generate-mode" checked={mode === value} disabled={disabled} onChange={() => setMode(value)} data-mode={value} />
      {label}
    </label>
  );
  return (
    <ClientModalFrame
      title={t('generate.title')}
      closeLabel={t('common.cancel')}
      onClose={() => onDone(null)}
      widthClass="w-[28rem]"
      testId="generate-orders-dialog"
      footer={<Footer onCancel={() => onDone(null)} confirm={t('generate.confirm')} onConfirm={generate} />}
    >
      <div className="flex flex-col gap-3">
        {radio('selected', t('generate.fromSelection', { count: selected.length }), selected.length === 0)}
        {radio('filtered', t('generate.fromFilter'), false)}
      </div>
    </ClientModalFrame>
  );
}

export async function generateSupplierOrders(selected: readonly EntityRecord[]): Promise<void> {
  const choice = await open<GenerateChoice>((done) => <GenerateOrdersDialog selected={selected} onDone={done} />);
  if (choice) notImplemented('actions.generateOrders');
}

// ---- Replenishment

export interface ReplenishChoice {
  mode: 'global' | 'filtered';
  articleSupplierId?: string | null;
  depotId?: string | null;
}

export function ReplenishDialog({ onDone }: { onDone: (choice: ReplenishChoice | null) => void }) {
  const { t } = useTranslation(NS);
  const [mode, setMode] = useState<'global' | 'filtered'>('global');
  const [supplierId, setSupplierId] = useState<string | null>(null);
  const [depotId, setDepotId] = useState<string | null>(null);
  const radio = (value: 'global' | 'filtered', label: string) => (
    <label className="flex items-center gap-2 text-sm">
      <input type="radio" className="radio radio-sm" name="replenish-mode" checked={mode === value} onChange={() => setMode(value)} data-mode={value} />
      {label}
    </label>
  );
  return (
    <ClientModalFrame
      title={t('replenish.title')}
      closeLabel={t('common.cancel')}
      onClose={() => onDone(null)}
      widthClass="w-[30rem]"
      testId="replenish-dialog"
      footer={
        <Footer
          onCancel={() => onDone(null)}
          confirm={t('replenish.confirm')}
          onConfirm={() => onDone(mode === 'global' ? { mode } : { mode, articleSupplierId: supplierId, depotId })}
        />
      }
    >
      <div className="flex flex-col gap-3">
        {radio('global', t('replenish.global'))}
        {radio('filtered', t('replenish.filtered'))}
        {mode === 'filtered' && (
          <div className="grid grid-cols-2 gap-3">
            <SmartCombobox label={t('replenish.supplier')} storeName="articleSupplier" value={supplierId} onChange={(v) => setSupplierId(idText(v))} />
            <SmartCombobox label={t('replenish.depot')} storeName="depot" value={depotId} onChange={(v) => setDepotId(idText(v))} />
          </div>
        )}
      </div>
    </ClientModalFrame>
  );
}

export async function replenishStock(): Promise<void> {
  const choice = await open<ReplenishChoice>((done) => <ReplenishDialog onDone={done} />);
  if (choice) notImplemented('actions.replenishStock');
}
