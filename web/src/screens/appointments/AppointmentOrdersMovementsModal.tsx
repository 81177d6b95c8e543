import { useEffect, useMemo, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import { loadByIds } from '../../data/loading/loadByIds';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { localDateOf } from '../../kit/dates/localDateOf';
import { ClientModalFrame } from '../clients/ClientModalFrame';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);
const rule = (field: string, value: string) => ({ Rule: { [field]: value } });
type Scope = 'appointment' | 'quotation' | 'client';

function ordersFilter(appointment: EntityRecord): FilterGroup {
  return { Operator: 'AND', Conditions: [rule('AppointmentId', String(appointment.Id)), rule('Cleared', 'false'), rule('RemainingArticles', '>0')] };
}

/** The movements of the appointment, its quotation or its client-at-site (the conditions without value left out). */
function movementsFilter(appointment: EntityRecord): FilterGroup {
  const conditions = [
    rule('AppointmentId', String(appointment.Id)),
    ...(textOf(appointment.QuotationId) ? [rule('QuotationId', String(appointment.QuotationId))] : []),
    ...(textOf(appointment.SiteClientId) ? [rule('SiteClientId', String(appointment.SiteClientId))] : []),
  ];
  return { Operator: 'OR', Conditions: conditions };
}

/** Loads (and counts) the pending orders and the movements in scope; `pageSize` 1 only counts. */
export async function loadOrdersAndMovements(appointment: EntityRecord, pageSize: number): Promise<{ orders: number; movements: number }> {
  const [orders, movements] = await Promise.all([
    getStoreByName('purchase')!.getAll(pageSize, 1, ordersFilter(appointment)),
    getStoreByName('movement')!.getAll(pageSize, 1, movementsFilter(appointment)),
  ]);
  return { orders: orders.totalItems ?? orders.itemIds.length, movements: movements.totalItems ?? movements.itemIds.length };
}

const ids = (records: readonly EntityRecord[], field: string) => records.map((r) => textOf(r[field]));

/** "Commandes et mouvements pour le rendez-vous": pending orders to look at, movements to tick and bring in as lines. */
export function AppointmentOrdersMovementsModal({ appointment, onConfirm, onClose }: { appointment: EntityRecord; onConfirm: (movementIds: string[]) => void; onClose: () => void }) {
  const { t } = useTranslation('appointmentSheet');
  const [loading, setLoading] = useState(true);
  const [orders, setOrders] = useState<EntityRecord[]>([]);
  const [movements, setMovements] = useState<EntityRecord[]>([]);
  const [tab, setTab] = useState<'orders' | 'movements'>('orders');
  const [scope, setScope] = useState<Scope>('appointment');
  const [ticked, setTicked] = useState<Set<string>>(new Set());
  useEffect(() => {
    void (async () => {
      try {
        await loadOrdersAndMovements(appointment, 500);
        const purchaseStore = getStoreByName('purchase')!;
        const movementStore = getStoreByName('movement')!;
        const pending = purchaseStore.getItems().filter((p) => p.AppointmentId === appointment.Id && p.Cleared !== true && Number(p.RemainingArticles ?? 0) > 0);
        const inScope = movementStore
          .getItems()
          .filter((m) => m.AppointmentId === appointment.Id || (textOf(appointment.QuotationId) && m.QuotationId === appointment.QuotationId) || (textOf(appointment.SiteClientId) && m.SiteClientId === appointment.SiteClientId));
        // A movement's order may be its purchase's: those purchases first, then everything shown in one batch.
        const known = new Set(pending.map((p) => String(p.Id)));
        await loadByIds('purchase', ids(inScope, 'PurchaseId').filter((id) => id !== null && !known.has(id))).catch(() => undefined);
        const purchaseOf = (m: EntityRecord) => purchaseStore.getById(String(m.PurchaseId ?? ''));
        const movementPurchases = inScope.map(purchaseOf).filter((p): p is EntityRecord => p !== undefined);
        await Promise.all([
          loadByIds('article', [...ids(pending, 'ArticleId'), ...ids(inScope, 'ArticleId')]),
          loadByIds('movementType', ids(inScope, 'MovementTypeId')),
          loadByIds('articleSupplier', [...ids(pending, 'ArticleSupplierId'), ...ids(inScope, 'ArticleSupplierId')]),
          loadByIds('supplierOrder', [...ids(pending, 'SupplierOrderId'), ...ids(inScope, 'SupplierOrderId'), ...ids(movementPurchases, 'SupplierOrderId')]),
          loadByIds('deliveryNote', ids(inScope, 'DeliveryNoteId')),
          loadByIds('technician', ids(pending, 'SenderTechnicianId')),
        ]).catch(() => undefined);
        const articleStore = getStoreByName('article');
        // The articles' own suppliers, for the rows that name none.
        await loadByIds('articleSupplier', [...pending, ...inScope].map((r) => textOf(articleStore?.getById(String(r.ArticleId ?? ''))?.ArticleSupplierId))).catch(() => undefined);
        const types = getStoreByName('movementType');
        const shown = inScope.filter((m) => textOf(types?.getById(String(m.MovementTypeId ?? ''))?.Direction) !== 'S');
        setOrders(pending);
        setMovements(shown);
        const initial: Scope = shown.some((m) => m.AppointmentId === appointment.Id) ? 'appointment' : shown.some((m) => textOf(appointment.QuotationId) && m.QuotationId === appointment.QuotationId) ? 'quotation' : 'client';
        setScope(initial);
        if (pending.length === 0 && shown.length > 0) setTab('movements');
      } finally {
        setLoading(false);
      }
    })();
  }, [appointment]);
  const scoped = useMemo(
    () =>
      movements.filter((m) =>
        scope === 'appointment' ? m.AppointmentId === appointment.Id : scope === 'quotation' ? textOf(appointment.QuotationId) !== null && m.QuotationId === appointment.QuotationId : m.SiteClientId === appointment.SiteClientId,
      ),
    [movements, scope, appointment],
  );
  const articles = getStoreByName('article');
  const field = (endpoint: string, id: unknown, name: string) => textOf(getStoreByName(endpoint)?.getById(String(id ?? ''))?.[name]);
  const article = (r: EntityRecord) => articles?.getById(String(r.ArticleId ?? ''));
  const label = (r: EntityRecord) => textOf(r.Designation) ?? textOf(article(r)?.Label) ?? '';
  const reference = (r: EntityRecord) => textOf(article(r)?.Reference) ?? '';
  const supplier = (r: EntityRecord) => field('articleSupplier', r.ArticleSupplierId, 'Name') ?? field('articleSupplier', article(r)?.ArticleSupplierId, 'Name') ?? '';
  const orderNumber = (r: EntityRecord) => field('supplierOrder', r.SupplierOrderId, 'SupplierOrderNumber');
  const date = (v: unknown) => {
    const d = localDateOf(textOf(v)?.slice(0, 10));
    return d ? formatDateFr(d) : '';
  };
  const shown = (v: unknown) => (v === null || v === undefined ? '' : String(v));
  const orderColumns: [string, (o: EntityRecord) => string][] = [
    ['date', (o) => date(o.Date)],
    ['reference', reference],
    ['designation', label],
    ['supplier', supplier],
    ['supplierReference', (o) => textOf(o.ArticleReferenceFromSupplier) ?? textOf(article(o)?.ArticleReferenceFromSupplier) ?? ''],
    ['quantity', (o) => shown(o.Amount)],
    ['price', (o) => shown(o.Price)],
    ['amount', (o) => shown(o.TotalPrice)],
    ['order', (o) => orderNumber(o) ?? textOf(o.OrderReference) ?? ''],
    ['delivered', (o) => shown(o.DeliveredArticles)],
    ['sender', (o) => field('technician', o.SenderTechnicianId, 'Name') ?? ''],
    ['label', (o) => textOf(o.Label) ?? ''],
    ['remaining', (o) => shown(o.RemainingArticles)],
  ];
  const purchaseOf = (m: EntityRecord) => getStoreByName('purchase')?.getById(String(m.PurchaseId ?? ''));
  const movementColumns: [string, (m: EntityRecord) => string][] = [
    ['date', (m) => date(m.Date)],
    ['reference', reference],
    ['designation', (m) => textOf(article(m)?.Label) ?? ''],
    ['supplier', supplier],
    ['supplierReference', (m) => textOf(article(m)?.ArticleReferenceFromSupplier) ?? ''],
    ['quantity', (m) => shown(m.Quantity)],
    ['price', (m) => shown(m.Price)],
    ['amount', (m) => shown(m.Amount)],
    ['order', (m) => { const p = purchaseOf(m); return orderNumber(m) ?? (p ? (orderNumber(p) ?? textOf(p.OrderReference)) : null) ?? ''; }],
    ['deliveryNote', (m) => field('deliveryNote', m.DeliveryNoteId, 'DeliveryNoteNumber') ?? ''],
  ];
  const [picked, setPicked] = useState<Set<string>>(new Set());
  const setAll = (f: (id: string, on: boolean) => boolean) => setTicked((cur) => new Set(scoped.map((m) => String(m.Id)).filter((id) => f(id, cur.has(id)))));
  return (
    <ClientModalFrame
      title={t('ordersMovements.title', { number: String(appointment.AppointmentNumber ?? '') })}
      closeLabel={t('modal.cancel')}
      onClose={onClose}
      widthClass="w-[80rem] max-w-[95vw]"
      testId="orders-movements-modal"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('modal.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={ticked.size === 0} onClick={() => onConfirm([...ticked])}>
            {t('ordersMovements.add')}
          </button>
        </>
      }
    >
      {loading ? (
        <p className="text-sm">{t('modal.loading')}</p>
      ) : (
        <div className="flex flex-col gap-2">
          <div role="tablist" className="tabs tabs-bordered">
            <button type="button" role="tab" className={`tab ${tab === 'orders' ? 'tab-active' : ''}`} onClick={() => setTab('orders')}>
              {t('ordersMovements.ordersTab')} <span className="badge badge-sm ml-1">{orders.length}</span>
            </button>
            <button type="button" role="tab" className={`tab ${tab === 'movements' ? 'tab-active' : ''}`} onClick={() => setTab('movements')}>
              {t('ordersMovements.movementsTab')} <span className="badge badge-sm ml-1">{scoped.length}</span>
            </button>
          </div>
          {tab === 'orders' ? (
            orders.length === 0 ? (
              <p className="text-sm text-base-content/60">{t('ordersMovements.noOrders')}</p>
            ) : (
              <div className="max-h-[28rem] overflow-auto">
                <table className="table table-xs table-pin-rows" data-orders-table>
                  <thead>
                    <tr>
                      {orderColumns.map(([k]) => (
                        <th key={k}>{t(`ordersMovements.columns.${k}`)}</th>
                      ))}
                    </tr>
                  </thead>
                  <tbody>
                    {orders.map((o) => (
                      <tr key={String(o.Id)}>
                        {orderColumns.map(([k, value]) => (
                          <td key={k}>{value(o)}</td>
                        ))}
                      </tr>
                    ))}
                  </tbody>
                </table>
              </div>
            )
          ) : (
            <>
              <div className="flex flex-wrap items-center gap-3 text-sm">
                {(['appointment', 'quotation', 'client'] as const).map((s) => (
                  <label key={s} className="flex items-center gap-1">
                    <input
                      type="radio"
                      className="radio radio-sm"
                      checked={scope === s}
                      onChange={() => {
                        setScope(s);
                        setTicked(new Set());
                        setPicked(new Set());
                      }}
                    />
                    {t(`ordersMovements.scope.${s}`)}
                  </label>
                ))}
                <button type="button" className="btn btn-ghost btn-xs" onClick={() => setAll(() => true)}>
                  {t('ordersMovements.tickAll')}
                </button>
                <button type="button" className="btn btn-ghost btn-xs" onClick={() => setAll(() => false)}>
                  {t('ordersMovements.untickAll')}
                </button>
                <button type="button" className="btn btn-ghost btn-xs" onClick={() => setAll((_id, on) => !on)}>
                  {t('ordersMovements.invert')}
                </button>
                <button type="button" className="btn btn-ghost btn-xs" disabled={picked.size === 0} onClick={() => setAll((id, on) => (picked.has(id) ? !on : on))} data-tick-picked>
                  {t('ordersMovements.tickPicked')}
                </button>
              </div>
              {scoped.length === 0 ? (
                <p className="text-sm text-base-content/60">{t('ordersMovements.noMovements')}</p>
              ) : (
                <div className="max-h-[28rem] overflow-auto">
                  <table className="table table-xs table-pin-rows" data-movements-table>
                    <thead>
                      <tr>
                        <th>{t('ordersMovements.columns.selected')}</th>
                        {movementColumns.map(([k]) => (
                          <th key={k}>{t(`ordersMovements.columns.${k}`)}</th>
                        ))}
                      </tr>
                    </thead>
                    <tbody>
                      {scoped.map((m) => {
                        const id = String(m.Id);
                        // A click on a row selects it (with Ctrl or Shift, adds it); the box ticks it.
                        const pick = (event: MouseEvent<HTMLTableRowElement>) =>
                          setPicked((cur) => {
                            const next = new Set(event.ctrlKey || event.metaKey || event.shiftKey ? cur : []);
                            if (cur.has(id) && next.has(id)) next.delete(id);
                            else next.add(id);
                            return next;
                          });
                        return (
                          <tr key={id} className={picked.has(id) ? 'bg-primary/10' : ''} onClick={pick} data-movement-row={id} data-picked={picked.has(id) || undefined}>
                            <td onClick={(e) => e.stopPropagation()}>
                              <input
                                type="checkbox"
                                className="checkbox checkbox-xs"
                                checked={ticked.has(id)}
                                onChange={() =>
                                  setTicked((cur) => {
                                    const next = new Set(cur);
                                    if (next.has(id)) next.delete(id);
                                    else next.add(id);
                                    return next;
                                  })
                                }
                              />
                            </td>
                            {movementColumns.map(([k, value]) => (
                              <td key={k}>{value(m)}</td>
                            ))}
                          </tr>
                        );
                      })}
                    </tbody>
                  </table>
                </div>
              )}
            </>
          )}
        </div>
      )}
    </ClientModalFrame>
  );
}
