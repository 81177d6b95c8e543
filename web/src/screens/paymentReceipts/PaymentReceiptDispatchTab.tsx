import { ArrowRight, ChevronLeft, ChevronRight, Coins, FileText, Undo2 } from 'lucide-react';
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
import { addGapCharge, addGapProduct, defaultInvoiceDispatchAmount, dispatchToInvoice, undoDispatchDetail } from './paymentReceiptCommands';

const PAGE_SIZE = 12;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const num = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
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

function InvoiceCard({ receiptId, invoice, readOnly, charge }: { receiptId: string; invoice: EntityRecord; readOnly: boolean; charge: { enabled: boolean; reason?: string } }) {
  const { t, i18n } = useTranslation('paymentReceiptSheet');
  const labelOf = useFieldLabeler('invoice');
  const receipt = useStoreItem(getStoreByName('paymentReceipt'), receiptId);
  const proposed = receipt ? defaultInvoiceDispatchAmount(receipt, invoice) : 0;
  const [typed, setTyped] = useState<number | null>(null);
  const amount = typed ?? proposed;
  const money = (v: unknown) => formatMoney(num(v), 'EUR', i18n.language);
  const due = num(invoice.NetToPay);
  const border = due <= 0 ? 'border-l-success' : num(invoice.PaidAmount) > 0 ? 'border-l-warning' : 'border-l-error';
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
  const [page, setPage] = useState(1);
  const [answer, setAnswer] = useState<{ ids: string[]; totalPages: number }>({ ids: [], totalPages: 0 });
  const [isLoading, setLoading] = useState(false);
  const invoices = getStoreByName('invoice')!;
  const version = useStoreVersion(invoices);
  const clientId = textOf(receipt?.ClientId);
  const filterKey = receipt ? JSON.stringify(dispatchInvoiceFilter(receipt)) : '';
  useEffect(() => setPage(1), [filterKey]);
  useEffect(() => {
    if (!clientId || !receipt) return;
    let live = true;
    setLoading(true);
    invoices
      .getAll(PAGE_SIZE, page, { Operator: 'AND', Conditions: JSON.parse(filterKey) as never[] })
      .then((p) => live && setAnswer({ ids: p.itemIds, totalPages: p.totalPages }))
      .catch(() => live && setAnswer({ ids: [], totalPages: 0 }))
      .finally(() => live && setLoading(false));
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [filterKey, page, clientId]);
  const charge = useActionAccess('paymentReceipt', 'addGapCharge', receiptId);
  const chargeState = { enabled: charge.level === AccessLevel.Modify, reason: charge.level === AccessLevel.Modify ? undefined : translateAccessReason(charge.reasonKey) };
  const shown = useMemo(() => {
    const needle = search.trim().toLowerCase();
    return answer.ids
      .map((id) => invoices.getById(id))
      .filter((i): i is EntityRecord => i !== undefined)
      .filter((i) => needle === '' || String(i.InvoiceNumber ?? '').toLowerCase().includes(needle));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [answer, search, version]);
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
      ) : shown.length === 0 && !isLoading ? (
        <p className="text-sm text-base-content/60">{t('dispatch.noInvoices')}</p>
      ) : (
        <div className="grid grid-cols-3 gap-2" data-invoice-cards>
          {shown.map((invoice) => (
            <InvoiceCard key={String(invoice.Id)} receiptId={receiptId} invoice={invoice} readOnly={readOnly} charge={chargeState} />
          ))}
        </div>
      )}
      {answer.totalPages > 1 && (
        <div className="mt-2 flex items-center justify-center gap-2 text-sm" data-invoice-pager>
          <button type="button" className="btn btn-ghost btn-xs" aria-label={t('genericTable:statusBar.previousPage')} title={t('genericTable:statusBar.previousPage')} disabled={page <= 1 || isLoading} onClick={() => setPage((p) => p - 1)}>
            <ChevronLeft size={14} />
          </button>
          <span>
            {page} / {answer.totalPages}
          </span>
          <button type="button" className="btn btn-ghost btn-xs" aria-label={t('genericTable:statusBar.nextPage')} title={t('genericTable:statusBar.nextPage')} disabled={page >= answer.totalPages || isLoading} onClick={() => setPage((p) => p + 1)}>
            <ChevronRight size={14} />
          </button>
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
        <span data-detail-amount>{formatMoney(num(detail.Amount), 'EUR', i18n.language)}</span>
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

/** The "Répartition" tab: the client's invoices to pay, and the receipt's dispatches. */
export function PaymentReceiptDispatchTab({ receiptId, readOnly }: { receiptId: string; readOnly: boolean }) {
  return (
    <div className="grid grid-cols-1 gap-4 p-4 xl:grid-cols-2" data-receipt-dispatch>
      <InvoicesCard receiptId={receiptId} readOnly={readOnly} />
      <DetailsCard receiptId={receiptId} readOnly={readOnly} />
    </div>
  );
}
