// The purchase list's three actions and their dialogs: a price request to one supplier, the
// generation of supplier orders and the replenishment of the stock. The server does not offer
// them yet: each confirmed dialog ends with the not-implemented outcome.
import { type ReactNode, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { loadByIds } from '../../data/loading/loadByIds';
import { mountDetachedRoot } from '../../kit/dialogs/mountDetachedRoot';
import { MODAL_LAYER_CLASS } from '../../kit/dialogs/MODAL_LAYER_CLASS';
import { notify } from '../../kit/dialogs/notify';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { idText, store, text, tx } from './stockShared';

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
  const toggle = (id: string, on: boolean) =>
    setTicked((current) => {
      const next = new Set(current);
      if (on) next.add(id);
      else next.delete(id);
      return next;
    });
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
        <>
          <div className="mb-2 flex items-center justify-between">
            <h4 className="text-sm font-semibold">{t('priceRequest.tableTitle')}</h4>
            <div className="flex gap-1">
              <button type="button" className="btn btn-ghost btn-xs" onClick={() => setTicked(new Set(purchases.map((p) => String(p.Id))))}>
                {t('priceRequest.tickAll')}
              </button>
              <button type="button" className="btn btn-ghost btn-xs" onClick={() => setTicked(new Set())}>
                {t('priceRequest.untickAll')}
              </button>
            </div>
          </div>
          <table className="table table-xs" data-price-request-rows="">
            <thead>
              <tr>
                <th style={{ width: 64 }}>{t('priceRequest.columns.selected')}</th>
                <th style={{ width: 150 }}>{t('priceRequest.columns.reference')}</th>
                <th>{t('priceRequest.columns.designation')}</th>
                <th style={{ width: 160 }}>{t('priceRequest.columns.supplier')}</th>
                <th style={{ width: 90 }}>{t('priceRequest.columns.quantity')}</th>
              </tr>
            </thead>
            <tbody>
              {purchases.map((p) => {
                const id = String(p.Id);
                const reference = text(store('article').getById(idText(p.ArticleId))?.Reference);
                return (
                  <tr key={id} data-purchase-row={id}>
                    <td>
                      <input type="checkbox" className="checkbox checkbox-xs" checked={ticked.has(id)} onChange={(e) => toggle(id, e.target.checked)} />
                    </td>
                    <td>{reference ? <span className="badge badge-ghost badge-sm">{reference}</span> : DASH}</td>
                    <td>{text(p.Designation)}</td>
                    <td>{text(store('articleSupplier').getById(idText(p.ArticleSupplierId))?.Name)}</td>
                    <td className="text-right">{text(p.Amount)}</td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </>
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
