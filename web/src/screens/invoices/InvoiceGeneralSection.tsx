import { Ban, Contact, CreditCard, Info, Landmark } from 'lucide-react';
import { memo, useEffect, useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { loadByIds } from '../../data/loading/loadByIds';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { notify } from '../../kit/dialogs/notify';
import { useFormContext } from '../../kit/form/useFormContext';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { ClientCombobox } from '../../kit/search/ClientCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { BonusesSection } from '../../modules/clientPanels/components/BonusesSection';
import { DocumentReferencesSection } from '../../modules/clientPanels/components/DocumentReferencesSection';
import { SiteClientInfoPanel } from '../../modules/clientPanels/components/SiteClientInfoPanel';
import { useQuotationTextsOfForm } from '../../modules/quotations/hooks/useQuotationOfForm';
import { usePayerChoice } from '../../modules/quotations/hooks/usePayerChoice';
import { NoPayerNotice } from '../../modules/quotations/components/NoPayerNotice';
import { fillCommercialLines } from './invoiceCommands';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const useInvoiceTexts = <F extends string>(fields: readonly F[]) => useQuotationTextsOfForm(fields, 'invoice');

/** The payer of an invoice: its paying client, else the client of its client at site. */
function usePayerId(siteClientId: string | null, payingClientId: string | null): string | null {
  const link = useStoreItem(getStoreByName('siteClient'), siteClientId);
  return payingClientId ?? textOf(link?.ClientId);
}

const CLIENT_FIELDS = ['SiteClientId'] as const;
function InvoiceClientSection() {
  const { t } = useTranslation('invoiceSheet');
  const { SiteClientId } = useInvoiceTexts(CLIENT_FIELDS);
  return <SiteClientInfoPanel siteClientField="SiteClientId" siteClientId={SiteClientId} title={t('sections.client')} />;
}

const INFO_FIELDS = ['Id', 'SalespersonId', 'SiteClientId', 'PayingClientId'] as const;

/**
 * After the first display, a salesperson newly chosen on a saved invoice whose client at site
 * stays the same is offered to its lines; a cleared salesperson, or one changed with the
 * client, asks nothing (the client's rules set it).
 */
function useSalespersonPropagation(invoice: Record<(typeof INFO_FIELDS)[number], string | null>) {
  const { t } = useTranslation('invoiceSheet');
  const previous = useRef<{ salesperson: string | null; siteClient: string | null } | null>(null);
  useEffect(() => {
    const before = previous.current;
    previous.current = { salesperson: invoice.SalespersonId, siteClient: invoice.SiteClientId };
    if (!before || !invoice.Id) return;
    if (before.siteClient !== invoice.SiteClientId) return;
    if (before.salesperson === invoice.SalespersonId || invoice.SalespersonId === null) return;
    const id = invoice.Id;
    void (async () => {
      if (!(await notify.confirm(t('messages.fillCommercialConfirm')))) return;
      const record = getStoreByName('invoice')?.getById(id);
      if (record) fillCommercialLines(record);
    })();
    // Runs once per change of the salesperson or of the client at site.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [invoice.Id, invoice.SalespersonId, invoice.SiteClientId]);
}

function InvoiceInfoSection() {
  const { t } = useTranslation('invoiceSheet');
  const invoice = useInvoiceTexts(INFO_FIELDS);
  useSalespersonPropagation(invoice);
  const payer = usePayerId(invoice.SiteClientId, invoice.PayingClientId);
  // Without a payer neither selector offers anything (a null condition list switches it off).
  const constructionConditions = useMemo(() => (payer ? [{ Rule: { PayingClientId: payer } }] : null), [payer]);
  const collectiveConditions = useMemo(
    () => (payer ? [{ Group: { Operator: 'OR', Conditions: [{ Rule: { ClientId: payer } }, { Rule: { PayingClientId: payer } }] } }] : null),
    [payer],
  );
  const select = t('placeholders.select');
  return (
    <FormSection title={t('sections.info')} icon={<Info />} variant="accent">
      <div data-invoice-info>
        <AutoFormGrid minItemWidth={150} maxColumns={4} gap={12}>
          <TextInput field="InvoiceNumber" />
          <DatePicker field="Date" />
          <AgencyCombobox field="AgencyId" clientField="SiteClientId" placeholder={select} />
          <SmartCombobox field="SaleTypeId" storeName="saleType" placeholder={select} />
          <TextInput field="Name" span={2} />
          <SmartCombobox field="SalespersonId" storeName="salesperson" placeholder={select} />
          <SmartCombobox field="AnalyticId" storeName="analytic" placeholder={select} />
          <SmartCombobox field="QuotationId" storeName="quotation" searchFields={['QuotationNumber']} placeholder={select} />
          <SmartCombobox
            field="ConstructionSiteId"
            storeName="constructionSite"
            searchFields={['ConstructionSiteNumber', 'Label']}
            queryConditions={constructionConditions}
            placeholder={select}
          />
          <SmartCombobox field="CollectiveContractId" storeName="collectiveContract" queryConditions={collectiveConditions} placeholder={select} span={2} />
          <Checkbox field="CreditNote" />
          <NumberInput field="Situation" decimals={0} />
        </AutoFormGrid>
      </div>
    </FormSection>
  );
}

const PAYMENT_FIELDS = ['PaymentMethodId'] as const;
function InvoicePaymentSection() {
  const { t } = useTranslation('invoiceSheet');
  const { PaymentMethodId } = useInvoiceTexts(PAYMENT_FIELDS);
  const method = useStoreItem(getStoreByName('paymentMethod'), PaymentMethodId);
  useEffect(() => {
    if (PaymentMethodId && !method) void loadByIds('paymentMethod', [PaymentMethodId]).catch(() => undefined);
  }, [PaymentMethodId, method]);
  // The field is spelled so in the payment method's record.
  const directDebit = method?.DiretctDebit === true;
  const select = t('placeholders.select');
  return (
    <FormSection title={t('sections.payment')} icon={<CreditCard />} variant="success">
      <div className="flex flex-col gap-3" data-invoice-payment>
        <AutoFormGrid minItemWidth={170} maxColumns={3} gap={12}>
          <SmartCombobox field="PaymentMethodId" storeName="paymentMethod" placeholder={select} />
          <DatePicker field="Deadline" />
          <NumberInput field="ReminderNumber" decimals={0} />
          <DatePicker field="LastReminderDate" />
          <Checkbox field="ToNotRemind" />
          <NumberInput field="WithheldOnGuaranteeAmount" decimals={2} suffix="€" />
          <NumberInput field="WithheldOnGuaranteePercentage" decimals={2} suffix="%" />
          <DatePicker field="WithheldOnGuaranteeDeadline" />
          <NumberInput field="KvarnTipFormula" decimals={0} />
        </AutoFormGrid>
        {directDebit && (
          <div className="flex flex-wrap gap-2" data-direct-debit-actions>
            <button type="button" className="btn btn-sm" disabled>
              {t('actions.generateDirectDebits')}
            </button>
            <button type="button" className="btn btn-sm" disabled>
              {t('actions.deleteDirectDebits')}
            </button>
          </div>
        )}
      </div>
    </FormSection>
  );
}

const CONTACT_FIELDS = ['SiteClientId', 'AddressId'] as const;
function InvoiceContactSection() {
  const { t } = useTranslation('invoiceSheet');
  const invoice = useInvoiceTexts(CONTACT_FIELDS);
  const payerChoice = usePayerChoice(invoice.SiteClientId, 'InvoiceContactSection');
  const { siteId, conditions } = payerChoice;
  const address = useStoreItem(getStoreByName('address'), invoice.AddressId);
  useEffect(() => {
    if (invoice.AddressId && !address) void loadByIds('address', [invoice.AddressId]).catch(() => undefined);
  }, [invoice.AddressId, address]);
  const shown = (v: unknown) => textOf(v) ?? '';
  return (
    <FormSection title={t('sections.contact')} icon={<Contact />} variant="info">
      <div className="flex flex-col gap-2" data-invoice-contact>
        <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
          <ClientCombobox field="PayingClientId" queryConditions={conditions} placeholder={siteId ? t('placeholders.selectPayer') : t('placeholders.noSiteSelected')} />
          <TextInput field="Recipient" />
          <TextInput field="Civility" />
          <div />
          <TextInput label={t('fields.address1')} value={shown(address?.Address1)} readOnly />
          <TextInput label={t('fields.address2')} value={shown(address?.AdditionalAddress)} readOnly />
          <TextInput label={t('fields.zip')} value={shown(address?.Zip)} readOnly />
          <TextInput label={t('fields.city')} value={shown(address?.City)} readOnly />
        </AutoFormGrid>
        <NoPayerNotice choice={payerChoice} text={t('messages.noPayerConfigured')} />
      </div>
    </FormSection>
  );
}

const CHORUS_FIELDS = ['Id', 'ChorusState'] as const;
function InvoiceChorusSection() {
  const { t } = useTranslation('invoiceSheet');
  const form = useFormContext();
  const { Id, ChorusState } = useInvoiceTexts(CHORUS_FIELDS);
  const options = useMemo(
    () =>
      (
        [
          ['A', 'toSubmit'],
          ['D', 'submitted'],
          ['I', 'integrated'],
          ['R', 'rejected'],
        ] as const
      ).map(([value, key]) => ({ value, label: t(`filters.chorusStates.${key}`) })),
    [t],
  );
  const canSkip = !form?.isReadOnly && (ChorusState === 'A' || ChorusState === 'R');
  return (
    <FormSection
      title={t('sections.chorus')}
      icon={<Landmark />}
      variant="secondary"
      actions={
        canSkip && Id
          ? [{ icon: <Ban size={14} />, label: t('chorus.doNotSubmit'), title: t('chorus.doNotSubmit'), onClick: () => getStoreByName('invoice')?.updateItemLocally(Id, { ChorusState: null }) }]
          : undefined
      }
    >
      <div data-invoice-chorus>
        <AutoFormGrid minItemWidth={170} maxColumns={4} gap={12}>
          <SmartCombobox field="ChorusState" options={options} />
          <TextInput field="ChorusNumber" />
          <TextInput field="ChorusCommitmentNumber" />
          <TextInput field="ChorusServiceNumber" />
        </AutoFormGrid>
      </div>
    </FormSection>
  );
}

const PAYER_FIELDS = ['SiteClientId', 'PayingClientId'] as const;

/** The invoice's one page: client, information, payment, contact, references, aids, and the e-invoicing platform for a payer that uses it. */
export const InvoiceGeneralSection = memo(function InvoiceGeneralSection() {
  const { t } = useTranslation('invoiceSheet');
  const id = useFormContext()?.itemId ?? null;
  const { SiteClientId, PayingClientId } = useInvoiceTexts(PAYER_FIELDS);
  const payerId = usePayerId(SiteClientId, PayingClientId);
  const payer = useStoreItem(getStoreByName('client'), payerId);
  useEffect(() => {
    if (payerId && !payer) void loadByIds('client', [payerId]).catch(() => undefined);
  }, [payerId, payer]);
  return (
    <div className="grid grid-cols-1 gap-4 xl:grid-cols-2" data-invoice-general>
      <div className="h-full">
        <InvoiceClientSection />
      </div>
      <InvoiceInfoSection />
      <InvoicePaymentSection />
      <InvoiceContactSection />
      <DocumentReferencesSection fkField="InvoiceId" documentId={id} withInternal />
      <BonusesSection parentField="InvoiceId" title={t('sections.aids')} emptyLabel={t('sections.aidsEmpty')} showPaidFlags />
      {payer?.UseChorusPortal === true && (
        <div className="xl:col-span-2">
          <InvoiceChorusSection />
        </div>
      )}
    </div>
  );
});
