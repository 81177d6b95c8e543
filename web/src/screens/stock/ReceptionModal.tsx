import i18next from 'i18next';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { loadByIds } from '../../data/loading/loadByIds';
import { DatePicker } from '../../kit/dates/DatePicker';
import { notify } from '../../kit/dialogs/notify';
import { clientLabelById } from '../../kit/search/clientLabelById';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { ClientModalFrame } from '../clients/ClientModalFrame';
import { formatEuro, idText, localToday, screenColumn, store, text } from './stockShared';
import { numberOf } from '../../utils/numberOf';
import * as coreOps from '../../modules/stock/coreOps';

const NS = 'supplierOrderSheet';
const formatQuantity = (n: number) => new Intl.NumberFormat(i18next.language, { maximumFractionDigits: 3 }).format(n);
const DASH = '—';

export interface ReceptionLine {
  purchaseId: string;
  receivedQuantity: number;
  clear: boolean;
  /** Set when the user confirmed receiving more than the line still awaited. */
  overReceiptConfirmed?: true;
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
  await purchases.getAll(500, 1, { Operator: 'AND', Conditions: [coreOps.rule('SupplierOrderId', orderId)] } as never);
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
  const r = coreOps.receptionRow(remaining, typed);
  return { purchase, remaining, ...r, clear: r.canClear && clear };
};

const keyOf = (record: EntityRecord) => String(record.Id);

/** A reception row as the table shows it: the purchase's values and the row's own. */
function tableRecordOf(r: Row): EntityRecord {
  const p = r.purchase;
  const site = store('constructionSite').getById(idText(p.ConstructionSiteId));
  const clientId = idText(store('siteClient').getById(idText(p.SiteClientId))?.ClientId);
  return {
    Id: String(p.Id),
    Reference: text(store('article').getById(idText(p.ArticleId))?.Reference),
    Designation: text(p.Designation),
    SupplierReference: text(p.ArticleReferenceFromSupplier),
    Quantity: numberOf(p.Amount),
    Price: numberOf(p.Price),
    Amount: numberOf(p.TotalPrice),
    Received: r.received,
    Rest: r.rest,
    Clear: r.clear,
    CanClear: r.canClear,
    Label: text(p.Label),
    Name: clientId ? clientLabelById(clientId) : '',
    ConstructionSite: text(site?.ConstructionSiteNumber) || text(site?.Label),
    Appointment: text(store('appointment').getById(idText(p.AppointmentId))?.AppointmentNumber),
  };
}

/** The reception table's columns: only "Reçu" and, while something remains, "Solder" are typed in. */
function receptionColumns(t: (key: string) => string): TableColumn[] {
  const header = (key: string) => t(`reception.columns.${key}`);
  return [
    screenColumn('Reference', header('reference'), 140, {
      render: (v) => (text(v) ? <span className="badge badge-ghost badge-sm">{text(v)}</span> : DASH),
    }),
    screenColumn('Designation', header('designation'), 200),
    screenColumn('SupplierReference', header('supplierReference'), 130),
    screenColumn('Quantity', header('quantity'), 90, { type: 'number', align: 'center' }),
    screenColumn('Price', header('price'), 100, { type: 'currency', align: 'right' }),
    screenColumn('Amount', header('amount'), 110, { type: 'currency', align: 'right' }),
    screenColumn('Received', header('received'), 90, { type: 'number', align: 'right', editable: true }),
    screenColumn('Rest', header('rest'), 90, { type: 'number', align: 'right' }),
    screenColumn('Clear', header('clear'), 80, { type: 'boolean', align: 'center', editable: (r) => r.CanClear === true, instantCommit: true }),
    screenColumn('Label', header('label'), 160),
    screenColumn('Name', header('name'), 180),
    screenColumn('ConstructionSite', header('constructionSite'), 110),
    screenColumn('Appointment', header('appointment'), 110),
  ];
}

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
    () => coreOps.receptionReceivedTotal((rows ?? []).map((r) => ({ received: r.received, price: numberOf(r.purchase.Price) }))),
    [rows],
  );
  // A typed Reçu is clamped by the core and gives the new Reste; "Solder" is kept only where it may be ticked.
  const edit = useCallback(
    (updates: readonly { id: string; updates: Record<string, unknown> }[]) =>
      setRows((current) => {
        if (!current) return current;
        const byId = new Map(updates.map((u) => [u.id, u.updates]));
        return current.map((r) => {
          const changes = byId.get(String(r.purchase.Id));
          if (!changes) return r;
          const received = 'Received' in changes ? changes.Received : r.received;
          const clear = 'Clear' in changes ? changes.Clear === true : r.clear;
          return rowOf(r.purchase, received, clear);
        });
      }),
    [],
  );
  const valid = number.trim() !== '' && date !== '' && (rows?.length ?? 0) > 0;
  const confirm = async () => {
    const over = (rows ?? []).filter((r) => r.received > r.remaining);
    if (over.length > 0) {
      const lines = over.map((r) =>
        t('reception.overReceiptLine', {
          line: text(store('article').getById(idText(r.purchase.ArticleId))?.Reference) || text(r.purchase.Designation) || text(r.purchase.Label),
          received: formatQuantity(r.received),
          awaited: formatQuantity(r.remaining),
        }),
      );
      const message = `${t('reception.overReceipt')}\n\n${lines.join('\n')}`;
      if (!(await notify.confirm(message, { title: t('reception.overReceiptTitle') }))) return;
    }
    onConfirm({
      deliveryNoteNumber: number.trim(),
      deliveryDate: date,
      lines: (rows ?? []).map((r) => ({
        purchaseId: String(r.purchase.Id),
        receivedQuantity: r.received,
        clear: r.clear,
        ...(r.received > r.remaining ? { overReceiptConfirmed: true as const } : {}),
      })),
    });
  };
  const required = t('reception.required');
  const columns = useMemo(() => receptionColumns(t), [t]);
  const data = useMemo(() => new Map((rows ?? []).map((r) => [String(r.purchase.Id), tableRecordOf(r)])), [rows]);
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
          <button type="button" className="btn btn-primary btn-sm" disabled={!valid} onClick={() => void confirm()}>
            {t('common.validate')}
          </button>
        </>
      }
    >
      <div className="flex h-full min-h-0 flex-col">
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
        <div className="min-h-0 flex-1" data-reception-rows="">
          <GenericTable
            data={data}
            columns={columns}
            keyExtractor={keyOf}
            getCachedItem={(id) => data.get(id)}
            onUpdateItem={(id, changes) => edit([{ id, updates: changes }])}
            onUpdateItemsBatch={edit}
            isCellModified={() => false}
            availableModes={['cells']}
            showLocks
            compact
            sectionTitle={t('reception.tableTitle')}
          />
        </div>
      )}
      </div>
    </ClientModalFrame>
  );
}
