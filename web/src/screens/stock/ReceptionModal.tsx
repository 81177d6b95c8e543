import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { callCore } from '../../core/callCore';
import type { EntityRecord } from '../../core/coreTypes';
import { loadByIds } from '../../data/loading/loadByIds';
import { DatePicker } from '../../kit/dates/DatePicker';
import { clientLabelById } from '../../kit/search/clientLabelById';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { formatEuro, idText, localToday, numberOf, store, text } from './stockShared';

const NS = 'supplierOrderSheet';
const DASH = '—';

export interface ReceptionLine {
  purchaseId: string;
  receivedQuantity: number;
  clear: boolean;
}
export interface ReceptionPayload {
  deliveryNoteNumber: string;
  deliveryDate: string;
  lines: ReceptionLine[];
}

interface Row {
  purchase: EntityRecord;
  remaining: number;
  received: number;
  rest: number;
  canClear: boolean;
  clear: boolean;
}

/** The order's lines still to receive: some quantity remains and the line is not settled. */
async function loadLines(orderId: string): Promise<EntityRecord[]> {
  const purchases = store('purchase');
  await purchases.getAll(500, 1, { Operator: 'AND', Conditions: [callCore('rule', 'SupplierOrderId', orderId)] } as never);
  const lines = purchases.getItems().filter((p) => idText(p.SupplierOrderId) === orderId && numberOf(p.RemainingArticles) > 0 && p.Cleared !== true);
  const ids = (field: string) => lines.map((p) => idText(p[field]));
  await Promise.all([
    loadByIds('article', ids('ArticleId')),
    loadByIds('constructionSite', ids('ConstructionSiteId')),
    loadByIds('appointment', ids('AppointmentId')),
    loadByIds('siteClient', ids('SiteClientId')),
  ]).catch(() => null);
  await loadByIds('client', lines.map((p) => idText(store('siteClient').getById(idText(p.SiteClientId))?.ClientId))).catch(() => null);
  return lines;
}

const rowOf = (purchase: EntityRecord, typed: unknown, clear: boolean): Row => {
  const remaining = numberOf(purchase.RemainingArticles);
  const r = callCore<{ received: number; rest: number; canClear: boolean }>('receptionRow', remaining, typed);
  return { purchase, remaining, ...r, clear: r.canClear && clear };
};

/**
 * The reception of a supplier order: the delivery note's number and date, one row per line
 * still to receive (the received quantity starts at what remains) and the amount received.
 */
export function ReceptionModal({ order, onConfirm, onClose }: { order: EntityRecord; onConfirm: (payload: ReceptionPayload) => void; onClose: () => void }) {
  const { t } = useTranslation(NS);
  const orderId = String(order.Id);
  const [rows, setRows] = useState<Row[] | null>(null);
  const [number, setNumber] = useState('');
  const [date, setDate] = useState(localToday());
  useEffect(() => {
    let live = true;
    loadLines(orderId)
      .then((lines) => live && setRows(lines.map((p) => rowOf(p, p.RemainingArticles, false))))
      .catch(() => live && setRows([]));
    return () => {
      live = false;
    };
  }, [orderId]);
  const total = useMemo(
    () => callCore<number>('receptionReceivedTotal', (rows ?? []).map((r) => ({ received: r.received, price: numberOf(r.purchase.Price) }))),
    [rows],
  );
  const edit = (index: number, typed: unknown, clear?: boolean) =>
    setRows((current) => current && current.map((r, i) => (i === index ? rowOf(r.purchase, typed, clear ?? r.clear) : r)));
  const valid = number.trim() !== '' && date !== '' && (rows?.length ?? 0) > 0;
  const confirm = () =>
    onConfirm({
      deliveryNoteNumber: number.trim(),
      deliveryDate: date,
      lines: (rows ?? []).map((r) => ({ purchaseId: String(r.purchase.Id), receivedQuantity: r.received, clear: r.clear })),
    });
  const required = t('reception.required');
  const header = (key: string, width?: number) => (
    <th style={width ? { width } : undefined} key={key}>
      {t(`reception.columns.${key}`)}
    </th>
  );
  return (
    <ClientModalFrame
      title={t('reception.title', { number: text(order.SupplierOrderNumber) })}
      closeLabel={t('common.cancel')}
      onClose={onClose}
      widthClass="w-[85vw] max-w-[75rem] h-[80vh]"
      testId="reception-modal"
      footer={
        <>
          <button type="button" className="btn btn-ghost btn-sm" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!valid} onClick={confirm}>
            {t('common.validate')}
          </button>
        </>
      }
    >
      <div className="mb-4 flex flex-wrap items-end gap-4">
        <label className="flex flex-col text-sm" data-reception-number="">
          <span>{t('reception.deliveryNote')}</span>
          <input className="input input-bordered input-sm" value={number} onChange={(e) => setNumber(e.target.value)} />
          {number.trim() === '' && <span className="text-xs text-error">{required}</span>}
        </label>
        <div className="flex flex-col text-sm" data-reception-date="">
          <DatePicker label={t('reception.date')} value={date} onDateChange={setDate} />
          {date === '' && <span className="text-xs text-error">{required}</span>}
        </div>
        <div className="ml-auto text-right" data-reception-total="">
          <div className="text-xs font-semibold">{t('reception.receivedAmount')}</div>
          <div className="text-lg font-bold tabular-nums">{formatEuro(total)}</div>
        </div>
      </div>
      {rows === null ? (
        <p className="text-sm">{t('reception.loading')}</p>
      ) : rows.length === 0 ? (
        <p className="text-sm">{t('reception.empty')}</p>
      ) : (
        <>
          <h4 className="mb-2 text-sm font-semibold">{t('reception.tableTitle')}</h4>
          <div className="overflow-x-auto">
            <table className="table table-xs" data-reception-rows="">
              <thead>
                <tr>
                  {header('reference', 140)}
                  {header('designation', 200)}
                  {header('supplierReference', 130)}
                  {header('quantity', 90)}
                  {header('price', 100)}
                  {header('amount', 110)}
                  {header('received', 90)}
                  {header('rest', 90)}
                  {header('clear', 80)}
                  {header('label', 160)}
                  {header('name', 180)}
                  {header('constructionSite', 110)}
                  {header('appointment', 110)}
                </tr>
              </thead>
              <tbody>
                {rows.map((r, i) => {
                  const p = r.purchase;
                  const reference = text(store('article').getById(idText(p.ArticleId))?.Reference);
                  const site = store('constructionSite').getById(idText(p.ConstructionSiteId));
                  const clientId = idText(store('siteClient').getById(idText(p.SiteClientId))?.ClientId);
                  return (
                    <tr key={String(p.Id)} data-reception-row={String(p.Id)}>
                      <td>{reference ? <span className="badge badge-ghost badge-sm">{reference}</span> : DASH}</td>
                      <td>{text(p.Designation)}</td>
                      <td>{text(p.ArticleReferenceFromSupplier)}</td>
                      <td className="text-center">{text(p.Amount)}</td>
                      <td className="text-right">{formatEuro(numberOf(p.Price))}</td>
                      <td className="text-right">{formatEuro(numberOf(p.TotalPrice))}</td>
                      <td>
                        <input
                          type="number"
                          className="input input-bordered input-xs w-20"
                          value={r.received}
                          onChange={(e) => edit(i, e.target.value === '' ? 0 : Number(e.target.value))}
                          data-received=""
                        />
                      </td>
                      <td className="text-right" data-rest="">
                        {r.rest}
                      </td>
                      <td className="text-center">
                        <input type="checkbox" className="checkbox checkbox-xs" checked={r.clear} disabled={!r.canClear} onChange={(e) => edit(i, r.received, e.target.checked)} data-clear="" />
                      </td>
                      <td>{text(p.Label)}</td>
                      <td>{clientId ? clientLabelById(clientId) : ''}</td>
                      <td>{text(site?.ConstructionSiteNumber) || text(site?.Label)}</td>
                      <td>{text(store('appointment').getById(idText(p.AppointmentId))?.AppointmentNumber)}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
        </>
      )}
    </ClientModalFrame>
  );
}
