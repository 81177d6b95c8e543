import { ArrowRight, CalendarClock, ChevronLeft, ChevronRight, Coins, FileText, Undo2 } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { NumberInput } from '../../kit/fields/NumberInput';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { FormSection } from '../../kit/sheet/FormSection';
import { formatMoney } from '../../utils/formatMoney';
import { addGapCharge, addGapProduct, defaultInvoiceDispatchAmount, dispatchToAppointment, dispatchToInvoice, dispatchToQuotation, undoDispatchDetail } from './paymentReceiptCommands';
import { numberOf } from '../../utils/numberOf';

const PAGE_SIZE = 12;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const frDate = (v: unknown) => {
  const day = textOf(v)?.slice(0, 10);
  return day ? formatDateFr(new Date(`${day}T00:00:00`)) : '';
};

/** The server filter of the invoices a receipt may pay. */
export function dispatchInvoiceFilter(receipt: EntityRecord): unknown[] {
  const client = textOf(receipt.ClientId);
  const out: unknown[] = [
    {
      Group: {
        Operator: 'OR',
        Conditions: [{ Rule: { PayingClientId: client } }, { Group: { Operator: 'AND', Conditions: [{ Rule: { PayingClientId: 'null' } }, { Rule: { 'siteClient.ClientId': client } }] } }],
      },
    },
  ];
  // An adjustment may also settle invoices already paid, or over-paid.
  if (receipt.Type !== 'R') out.push({ Rule: { NetToPay: '>0' } });
  const agency = textOf(receipt.AgencyId);
  if (agency) out.push({ Rule: { AgencyId: agency } });
  return out;
}

/** The conditions every document the receipt may pay shares: its client at site's client, the receipt's agency when it has one. */
function clientDocumentFilter(receipt: EntityRecord, more: unknown[]): unknown[] | null {
  const client = textOf(receipt.ClientId);
  if (!client) return null;
  const agency = textOf(receipt.AgencyId);
  return [{ Rule: { 'siteClient.ClientId': client } }, ...more, ...(agency ? [{ Rule: { AgencyId: agency } }] : [])];
}

/** One server page at a time of a store's records under `conditions` (none while null). */
function usePagedRecords(storeName: string, conditions: unknown[] | null) {
  const store = getStoreByName(storeName)!;
  const version = useStoreVersion(store);
  const key = conditions ? JSON.stringify(conditions) : '';
  const [page, setPage] = useState(1);
  const [answer, setAnswer] = useState<{ ids: string[]; totalPages: number }>({ ids: [], totalPages: 0 });
  const [isLoading, setLoading] = useState(false);
  useEffect(() => setPage(1), [key]);
  useEffect(() => {
    if (key === '') return;
    let live = true;
    setLoading(true);
    store
      .getAll(PAGE_SIZE, page, { Operator: 'AND', Conditions: JSON.parse(key) as never[] })
      .then((p) => live && setAnswer({ ids: p.itemIds, totalPages: p.totalPages }))
      .catch(() => live && setAnswer({ ids: [], totalPages: 0 }))
      .finally(() => live && setLoading(false));
    return () => {
      live = false;
    };
  }, [store, key, page]);
  const records = useMemo(
    () => (key === '' ? [] : answer.ids.map((id) => store.getById(id)).filter((r): r is EntityRecord => r !== undefined)),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the version stands for the cache
    [answer, key, version],
  );
  return { records, page, setPage, totalPages: answer.totalPages, isLoading };
}

function Pager({ paged, testId }: { paged: ReturnType<typeof usePagedRecords>; testId: string }) {
  const { t } = useTranslation('paymentReceiptSheet');
  if (paged.totalPages <= 1) return null;
  return (
    <div className="mt-2 flex items-center justify-center gap-2 text-sm" data-pager-of={testId}>
      <button type="button" className="btn btn-ghost btn-xs" aria-label={t('genericTable:statusBar.previousPage')} title={t('genericTable:statusBar.previousPage')} disabled={paged.page <= 1 || paged.isLoading} onClick={() => paged.setPage((p) => p - 1)}>
        <ChevronLeft size={14} />
      </button>
      <span>
        {paged.page} / {paged.totalPages}
      </span>
      <button type="button" className="btn btn-ghost btn-xs" aria-label={t('genericTable:statusBar.nextPage')} title={t('genericTable:statusBar.nextPage')} disabled={paged.page >= paged.totalPages || paged.isLoading} onClick={() => paged.setPage((p) => p + 1)}>
        <ChevronRight size={14} />
      </button>
    </div>
  );
}

function InvoiceCard({ receiptId, invoice, readOnly, charge }: { receiptId: string; invoice: EntityRecord; readOnly: boolean; charge: { enabled: boolean; reason?: string } }) {
  const { t, i18n } = useTranslation('paymentReceiptSheet');
  const labelOf = useFieldLabeler('invoice');
  const receipt = useStoreItem(getStoreByName('paymentReceipt'), receiptId);
  const proposed = receipt ? defaultInvoiceDispatchAmount(receipt, invoice) : 0;
  const [typed, setTyped] = useState<number | null>(null);
  const amount = typed ?? proposed;
  const money = (v: unknown) => formatMoney(numberOf(v), 'EUR', i18n.language);
  const due = numberOf(invoice.NetToPay);
  const border = due <= 0 ? 'border-l-success' : numberOf(invoice.PaidAmount) > 0 ? 'border-l-warning' : 'border-l-error';
  const id = String(invoice.Id);
  return (
    <div className={`flex flex-col gap-2 rounded border border-base-300 border-l-4 ${border} p-2`} data-invoice-card={id}>
      <div className="flex items-center justify-between font-semibold">
        <span>{textOf(invoice.InvoiceNumber) ?? ''}</span>
        <span data-invoice-due>{money(due)}</span>
      </div>
      <div
        className="text-xs text-base-content/60"
        title={`${labelOf('TotalAmountIncludingTax')} ${money(invoice.TotalAmountIncludingTax)} / ${labelOf('PaidAmount')} ${money(invoice.PaidAmount)}`}
      >
        {frDate(invoice.Date)} · TTC {money(invoice.TotalAmountIncludingTax)}
      </div>
      {!readOnly && (
        <div className="flex flex-col gap-1">
          <div data-dispatch-amount>
            <NumberInput value={amount} onChange={(v) => setTyped(typeof v === 'number' ? v : 0)} decimals={2} suffix="€" placeholder={t('dispatch.amountPlaceholder')} />
          </div>
          <div className="flex gap-1">
            <button
              type="button"
              className="btn btn-primary btn-xs flex-1"
              disabled={amount === 0 || !receipt}
              onClick={() => {
                dispatchToInvoice(receiptId, id, amount);
                setTyped(null);
              }}
              data-dispatch-action
            >
              <ArrowRight size={12} /> {t('dispatch.dispatchAction')}
            </button>
            <span className="flex-1" title={charge.reason}>
              <button
                type="button"
                className="btn btn-xs w-full"
                disabled={!charge.enabled}
                onClick={() => {
                  addGapCharge(receiptId, id, amount);
                  setTyped(null);
                }}
                data-charge-action
              >
                {t('dispatch.chargeAction')}
              </button>
            </span>
          </div>
        </div>
      )}
    </div>
  );
}

function InvoicesCard({ receiptId, readOnly }: { receiptId: string; readOnly: boolean }) {
  const { t } = useTranslation('paymentReceiptSheet');
  const receipt = useStoreItem(getStoreByName('paymentReceipt'), receiptId);
  const [search, setSearch] = useState('');
  const clientId = textOf(receipt?.ClientId);
  const conditions = useMemo(() => (receipt && clientId ? dispatchInvoiceFilter(receipt) : null), [receipt, clientId]);
  const paged = usePagedRecords('invoice', conditions);
  const charge = useActionAccess('paymentReceipt', 'addGapCharge', receiptId);
  const chargeState = { enabled: charge.level === AccessLevel.Modify, reason: charge.level === AccessLevel.Modify ? undefined : translateAccessReason(charge.reasonKey) };
  const shown = useMemo(() => {
    const needle = search.trim().toLowerCase();
    return paged.records.filter((i) => needle === '' || String(i.InvoiceNumber ?? '').toLowerCase().includes(needle));
  }, [paged.records, search]);
  return (
    <FormSection
      title={t('dispatch.invoicesTitle')}
      icon={<FileText />}
      variant="warning"
      className="h-[24rem]"
      contentClassName="min-h-0 flex-1 overflow-y-auto"
      headerContent={
        <input className="input input-bordered input-xs w-40" placeholder={t('dispatch.searchPlaceholder')} value={search} onChange={(e) => setSearch(e.target.value)} data-invoice-search />
      }
    >
      {!clientId ? (
        <p className="text-sm text-base-content/60">{t('dispatch.noClient')}</p>
      ) : shown.length === 0 && !paged.isLoading ? (
        <p className="text-sm text-base-content/60">{t('dispatch.noInvoices')}</p>
      ) : (
        <div className="grid grid-cols-3 gap-2" data-invoice-cards>
          {shown.map((invoice) => (
            <InvoiceCard key={String(invoice.Id)} receiptId={receiptId} invoice={invoice} readOnly={readOnly} charge={chargeState} />
          ))}
        </div>
      )}
      <Pager paged={paged} testId="invoices" />
    </FormSection>
  );
}

/** An appointment or a quotation the receipt may be dispatched onto: its number, date, amounts and the dispatch. */
function DocumentCard({ kind, document, receiptId, readOnly }: { kind: 'appointment' | 'quotation'; document: EntityRecord; receiptId: string; readOnly: boolean }) {
  const { t, i18n } = useTranslation('paymentReceiptSheet');
  const labelOf = useFieldLabeler(kind);
  const receipt = useStoreItem(getStoreByName('paymentReceipt'), receiptId);
  const [typed, setTyped] = useState<number | null>(null);
  const money = (v: unknown) => formatMoney(numberOf(v), 'EUR', i18n.language);
  const id = String(document.Id);
  const appointment = kind === 'appointment';
  const figures = appointment ? ['TotalAmountIncludingTax'] : ['TotalAmountIncludingTax', 'RequestedDeposit', 'Deposit'];
  const dispatch = () => {
    if (appointment) dispatchToAppointment(receiptId, id, numberOf(document.TotalAmountIncludingTax), typed);
    else dispatchToQuotation(receiptId, id, typed);
    setTyped(null);
  };
  return (
    <div className="flex flex-col gap-1 rounded border border-base-300 border-l-4 border-l-info p-2" data-document-card={`${kind}/${id}`}>
      <div className="flex items-center justify-between font-semibold">
        <span>{textOf(appointment ? document.AppointmentNumber : document.QuotationNumber) ?? ''}</span>
        <span className="text-xs font-normal text-base-content/60">{frDate(appointment ? document.StartDatetime : document.Date)}</span>
      </div>
      <div className="flex flex-wrap gap-x-3 text-xs text-base-content/70">
        {figures.map((f) => (
          <span key={f} data-document-figure={f}>
            {labelOf(f)} {money(document[f])}
          </span>
        ))}
      </div>
      {!readOnly && (
        <div className="flex items-center gap-1">
          <div className="flex-1" data-document-amount title={t('dispatch.ruleAmountHint')}>
            <NumberInput value={typed ?? undefined} onChange={(v) => setTyped(typeof v === 'number' ? v : null)} decimals={2} suffix="€" placeholder={t('dispatch.amountPlaceholder')} />
          </div>
          <button type="button" className="btn btn-primary btn-xs" disabled={!receipt || typed === 0} onClick={dispatch} data-document-dispatch>
            <ArrowRight size={12} /> {t(appointment ? 'dispatch.appointmentAction' : 'dispatch.quotationAction')}
          </button>
        </div>
      )}
    </div>
  );
}

const APPOINTMENTS_TO_PAY = [{ Rule: { TotalAmountIncludingTax: '>0' } }];
const QUOTATIONS_WITH_DEPOSIT = [{ Rule: { RequestedDeposit: '>0' } }];

/** The client's appointments and quotation deposits, which a receipt may also pay. */
function DocumentsCard({ receiptId, readOnly }: { receiptId: string; readOnly: boolean }) {
  const { t } = useTranslation('paymentReceiptSheet');
  const receipt = useStoreItem(getStoreByName('paymentReceipt'), receiptId);
  const clientId = textOf(receipt?.ClientId);
  const agencyId = textOf(receipt?.AgencyId);
  const [appointmentConditions, quotationConditions] = useMemo(() => {
    const scope = { ClientId: clientId, AgencyId: agencyId } as EntityRecord;
    return [clientDocumentFilter(scope, APPOINTMENTS_TO_PAY), clientDocumentFilter(scope, QUOTATIONS_WITH_DEPOSIT)];
  }, [clientId, agencyId]);
  const appointments = usePagedRecords('appointment', appointmentConditions);
  const quotations = usePagedRecords('quotation', quotationConditions);
  const column = (kind: 'appointment' | 'quotation', paged: ReturnType<typeof usePagedRecords>) => (
    <div className="flex min-w-0 flex-col gap-2" data-document-list={kind}>
      <h4 className="text-sm font-semibold">{t(kind === 'appointment' ? 'dispatch.appointments' : 'dispatch.quotations')}</h4>
      {paged.records.length === 0 && !paged.isLoading ? (
        <p className="text-sm text-base-content/60">{t(kind === 'appointment' ? 'dispatch.noAppointments' : 'dispatch.noQuotations')}</p>
      ) : (
        <div className="grid grid-cols-1 gap-2 lg:grid-cols-2">
          {paged.records.map((d) => (
            <DocumentCard key={String(d.Id)} kind={kind} document={d} receiptId={receiptId} readOnly={readOnly} />
          ))}
        </div>
      )}
      <Pager paged={paged} testId={kind} />
    </div>
  );
  return (
    <FormSection title={t('dispatch.documentsTitle')} icon={<CalendarClock />} variant="info" className="h-[24rem] xl:col-span-2" contentClassName="min-h-0 flex-1 overflow-y-auto">
      {!clientId ? (
        <p className="text-sm text-base-content/60">{t('dispatch.noClient')}</p>
      ) : (
        <div className="grid grid-cols-1 gap-4 lg:grid-cols-2">
          {column('appointment', appointments)}
          {column('quotation', quotations)}
        </div>
      )}
    </FormSection>
  );
}

function DetailCard({ receiptId, detail, readOnly }: { receiptId: string; detail: EntityRecord; readOnly: boolean }) {
  const { t, i18n } = useTranslation('paymentReceiptSheet');
  const invoice = useStoreItem(getStoreByName('invoice'), textOf(detail.InvoiceId));
  const quotation = useStoreItem(getStoreByName('quotation'), textOf(detail.QuotationId));
  const appointment = useStoreItem(getStoreByName('appointment'), textOf(detail.AppointmentId));
  const title = textOf(invoice?.InvoiceNumber) ?? textOf(quotation?.QuotationNumber) ?? textOf(appointment?.AppointmentNumber) ?? t('dispatch.productLine');
  const gap = textOf(detail.Gap);
  const created = getStoreByName('paymentReceiptDetail')?.isItemCreated(String(detail.Id)) === true;
  return (
    <div className="flex flex-col gap-1 rounded border border-base-300 p-2 text-sm" data-detail-card={String(detail.Id)}>
      <div className="flex items-center justify-between font-semibold">
        <span>{title}</span>
        <span data-detail-amount>{formatMoney(numberOf(detail.Amount), 'EUR', i18n.language)}</span>
      </div>
      <div className="flex flex-wrap items-center gap-1">
        {gap && <span className="badge badge-sm">{t(`gap.${gap}`, { defaultValue: gap })}</span>}
        {created && <span className="badge badge-warning badge-sm">{t('dispatch.notSaved')}</span>}
        <span className="text-xs text-base-content/60">{frDate(detail.DispatchingDate)}</span>
      </div>
      {!readOnly && (
        <button type="button" className="btn btn-ghost btn-xs self-start" onClick={() => void undoDispatchDetail(receiptId, String(detail.Id))} data-undo-action>
          <Undo2 size={12} /> {t('dispatch.undoAction')}
        </button>
      )}
    </div>
  );
}

function DetailsCard({ receiptId, readOnly }: { receiptId: string; readOnly: boolean }) {
  const { t } = useTranslation('paymentReceiptSheet');
  const store = getStoreByName('paymentReceiptDetail');
  const rows = useFilteredStore(store, 'PaymentReceiptId', receiptId);
  const receipt = useStoreItem(getStoreByName('paymentReceipt'), receiptId);
  const product = useActionAccess('paymentReceipt', 'addGapProduct', receiptId);
  const details = useMemo(
    () =>
      rows
        .filter((d) => !store?.isItemDeleted(String(d.Id)))
        .sort((a, b) => (textOf(a.DispatchingDate) ?? '').localeCompare(textOf(b.DispatchingDate) ?? '')),
    [rows, store],
  );
  const productReason = product.level === AccessLevel.Modify ? undefined : translateAccessReason(product.reasonKey);
  return (
    <FormSection
      title={t('dispatch.detailsTitle')}
      icon={<Coins />}
      variant="success"
      className="h-[24rem]"
      contentClassName="min-h-0 flex-1 overflow-y-auto"
      actions={[
        {
          icon: <Coins size={14} />,
          label: t('dispatch.productAction'),
          title: productReason ?? t('dispatch.productAction'),
          disabled: readOnly || !receipt || product.level !== AccessLevel.Modify,
          onClick: () => void addGapProduct(receiptId),
        },
      ]}
    >
      {details.length === 0 ? (
        <p className="text-sm text-base-content/60">{t('dispatch.noDispatch')}</p>
      ) : (
        <div className="grid grid-cols-3 gap-2" data-detail-cards>
          {details.map((d) => (
            <DetailCard key={String(d.Id)} receiptId={receiptId} detail={d} readOnly={readOnly} />
          ))}
        </div>
      )}
    </FormSection>
  );
}

/** The "Répartition" tab: the client's invoices to pay, the receipt's dispatches, and the appointments and quotation deposits it may also pay. */
export function PaymentReceiptDispatchTab({ receiptId, readOnly }: { receiptId: string; readOnly: boolean }) {
  return (
    <div className="grid grid-cols-1 gap-4 p-4 xl:grid-cols-2" data-receipt-dispatch>
      <InvoicesCard receiptId={receiptId} readOnly={readOnly} />
      <DetailsCard receiptId={receiptId} readOnly={readOnly} />
      <DocumentsCard receiptId={receiptId} readOnly={readOnly} />
    </div>
  );
}
