import { Download, FileMinus, Mail, Receipt, Split, Upload } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { handleUcaOutcome } from '../../kit/outcome/handleUcaOutcome';
import { UserStampBadge } from '../../modules/users/components/UserStampBadge';
import { formatMoney } from '../../utils/formatMoney';
import { confirmCreditNoteCreation, createCreditNote, createPaymentReceiptFromInvoice } from './invoiceCommands';
import { InvoiceCreditNoteModal } from './InvoiceCreditNoteModal';
import { InvoiceDrawerHandle } from './InvoiceDrawerHandle';
import { InvoiceGeneralSection } from './InvoiceGeneralSection';
import { InvoiceLinesDrawer } from './InvoiceLinesDrawer';
import { SalesDocumentSheet } from './SalesDocumentSheet';

const RELATIONS = ['invoiceLine', 'bonus', 'reference'] as const;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const STAMPS = [
  ['CreatorUserId', 'CreationDate'],
  ['SaverUserId', 'SaveDate'],
  ['EmailSenderUserId', 'EmailDate'],
] as const;

/** The banner's title: number and name, either alone, else the new invoice's text. */
export function invoiceTitle(number: string | null, name: string | null, fallback: string): string {
  if (number && name) return `${number} - ${name}`;
  return number ?? name ?? fallback;
}

/** A sales document's date in the interface language and its total as euros, joined by " · ". */
export function documentSubtitle(date: unknown, total: unknown, language: string): string {
  const day = textOf(date)?.slice(0, 10);
  return [
    day ? new Intl.DateTimeFormat(language).format(new Date(`${day}T00:00:00`)) : null,
    typeof total === 'number' ? formatMoney(total, 'EUR', language) : null,
  ]
    .filter((p): p is string => p !== null)
    .join(' · ');
}

/** The sheet of one invoice (or credit note, or advance invoice): one page of sections and the lines drawer. */
export function InvoiceSheet({ entityId }: { entityId: string }) {
  const { t, i18n } = useTranslation('invoiceSheet');
  const labelOf = useFieldLabeler('invoice');
  const sheet = useSheet({ endpoint: 'invoice', id: entityId, relations: RELATIONS });
  const invoice = sheet.item;
  const [creditNoteAsked, setCreditNoteAsked] = useState(false);
  const hasId = textOf(invoice.Id) !== null;

  const badges = useMemo<SheetBadge[]>(() => {
    const out: SheetBadge[] = [];
    if (invoice.CreditNote === true) out.push({ variant: 'error', text: t('banner.creditNote') });
    if (invoice.AdvanceInvoice === true) out.push({ variant: 'info', text: t('banner.advanceInvoice') });
    if (invoice.TransferredToAccounting === true) out.push({ variant: 'warning', text: t('banner.transferred') });
    if (invoice.Send === true) out.push({ variant: 'secondary', text: t('banner.sent') });
    if (invoice.ForContract === true) out.push({ variant: 'info', text: t('banner.forContract') });
    const chorus = textOf(invoice.ChorusState);
    if (chorus) out.push({ variant: 'accent', text: t('banner.chorus', { state: chorus }) });
    for (const [user, date] of STAMPS) {
      const id = textOf(invoice[user]);
      if (id) out.push({ variant: 'neutral', content: <UserStampBadge label={labelOf(user)} userId={id} date={textOf(invoice[date])?.slice(0, 10) ?? null} /> });
    }
    return out;
  }, [invoice, t, labelOf]);

  const actions = useMemo<BannerActionButton[]>(() => {
    if (!hasId) return [];
    const currentInvoice = () => getStoreByName('invoice')!.getById(entityId) ?? invoice;
    const notAvailable = (label: string) => () => handleUcaOutcome({ outcome: 'not-implemented' }, { label });
    return [
      {
        id: 'createCreditNote',
        icon: FileMinus,
        title: t('actions.createCreditNote'),
        onClick: () => void confirmCreditNoteCreation(currentInvoice()).then((ok) => ok && setCreditNoteAsked(true)),
      },
      { id: 'allocateCreditNote', icon: Split, title: t('actions.allocateCreditNote'), onClick: notAvailable(t('actions.allocateCreditNote')) },
      { id: 'sendByEmail', icon: Mail, title: t('actions.sendEmail'), onClick: notAvailable(t('actions.sendEmail')) },
      { id: 'createPaymentReceipt', icon: Receipt, title: t('actions.createPaymentReceipt'), onClick: () => void createPaymentReceiptFromInvoice(currentInvoice()) },
      { id: 'publishChorus', icon: Upload, title: t('actions.publishChorus'), onClick: notAvailable(t('actions.publishChorus')) },
      { id: 'queryChorus', icon: Download, title: t('actions.queryChorus'), onClick: notAvailable(t('actions.queryChorus')) },
    ];
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [entityId, hasId, t]);

  const subtitle = documentSubtitle(invoice.Date, invoice.TotalAmountIncludingTax, i18n.language);

  return (
    <>
      <SalesDocumentSheet
        endpoint="invoice"
        entityId={entityId}
        entityType={t('banner.entityType')}
        title={invoiceTitle(textOf(invoice.InvoiceNumber), textOf(invoice.Name), t('banner.newInvoice'))}
        subtitle={subtitle}
        badges={badges}
        actions={actions}
        sheet={sheet}
        renderHandle={(handle) => <InvoiceDrawerHandle invoice={invoice} handle={handle} />}
        lines={<InvoiceLinesDrawer invoiceId={entityId} />}
      >
        <InvoiceGeneralSection />
      </SalesDocumentSheet>
      <InvoiceCreditNoteModal
        isOpen={creditNoteAsked}
        onClose={() => setCreditNoteAsked(false)}
        onConfirm={(day, updateStock) => {
          setCreditNoteAsked(false);
          const current = getStoreByName('invoice')!.getById(entityId);
          if (current) void createCreditNote(current, day, updateStock);
        }}
      />
    </>
  );
}
