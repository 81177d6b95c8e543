import { Banknote, FileSignature, History } from 'lucide-react';
import { memo, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { toIsoDateString } from '../../kit/dates/toIsoDateString';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormContext } from '../../kit/form/useFormContext';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { ClientInfoPanel } from '../../modules/clientPanels/components/ClientInfoPanel';
import { useQuotationTextsOfForm } from '../../modules/quotations/hooks/useQuotationOfForm';
import { formatMoney } from '../../utils/formatMoney';
import { numberOf } from '../../utils/numberOf';

const TYPES = ['B', 'C', 'E', 'P', 'R', 'T', 'V'] as const;
const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);
const useReceiptTexts = <F extends string>(fields: readonly F[]) => useQuotationTextsOfForm(fields, 'paymentReceipt');

/** Which complements a payment type calls for. */
export function receiptComplements(type: string | null, tipMode: string | null) {
  const tip = type === 'T';
  return {
    tipMode: tip,
    cheque: type === 'C' || tip,
    clientBank: type === 'C' || (tip && tipMode === 'C'),
    deadline: type === 'P' || type === 'R',
    companyBank: type === 'B' || type === 'P' || type === 'R' || type === 'V' || (tip && tipMode === 'P'),
    cancellations: type === 'P',
    adjustment: type === 'R',
    mandate: type === 'P' || (tip && tipMode === 'P'),
  };
}

const RECEIPT_FIELDS = ['Id', 'Type', 'TipMode', 'AgencyId', 'ClientId'] as const;

function ReceiptCard() {
  const { t } = useTranslation('paymentReceiptSheet');
  const receipt = useReceiptTexts(RECEIPT_FIELDS);
  const typeOptions = useMemo(() => TYPES.map((code) => ({ value: code, label: t(`types.${code}`) })), [t]);
  const tipOptions = useMemo(() => (['C', 'P'] as const).map((code) => ({ value: code, label: t(`tipModes.${code}`) })), [t]);
  const agency = receipt.AgencyId;
  const analyticConditions = useMemo(
    () => (agency ? [{ Group: { Operator: 'OR', Conditions: [{ Rule: { AgencyId: agency } }, { Rule: { AgencyId: 'null' } }] } }] : [{ Rule: { AgencyId: 'null' } }]),
    [agency],
  );
  const bankConditions = useMemo(() => (agency ? [{ Rule: { AgencyId: agency } }] : undefined), [agency]);
  const shown = receiptComplements(receipt.Type, receipt.TipMode);
  const any = Object.values(shown).some(Boolean);
  const select = t('placeholders.select');
  // The receipt is dated today at the latest.
  const today = toIsoDateString(new Date());
  return (
    <FormSection title={t('sections.receipt')} icon={<Banknote />} variant="success">
      <div className="flex flex-col gap-3" data-receipt-card>
        <AutoFormGrid minItemWidth={140} maxColumns={3} gap={12}>
          <DatePicker field="Date" maxDate={today} />
          <SmartCombobox field="Type" options={typeOptions} placeholder={select} />
          <NumberInput field="Amount" decimals={2} suffix="€" />
          <SmartCombobox field="VatId" storeName="vat" placeholder={select} />
          <SmartCombobox field="AnalyticId" storeName="analytic" queryConditions={analyticConditions} placeholder={select} />
          <AgencyCombobox field="AgencyId" clientField="ClientId" placeholder={select} />
          <TextInput field="Label" span={3} />
        </AutoFormGrid>
        {any && (
          <div className="flex flex-col gap-2" data-complements>
            <h4 className="text-xs font-semibold uppercase text-base-content/60">{t('sections.complements')}</h4>
            <AutoFormGrid minItemWidth={140} maxColumns={3} gap={12}>
              {shown.tipMode && <SmartCombobox field="TipMode" options={tipOptions} placeholder={select} />}
              {shown.cheque && <TextInput field="ChequeNumber" />}
              {shown.cheque && <DatePicker field="DepositDate" />}
              {shown.clientBank && <TextInput field="ClientBank" />}
              {shown.deadline && <DatePicker field="Deadline" />}
              {shown.companyBank && <SmartCombobox field="CompanyBankId" storeName="bank" queryConditions={bankConditions} placeholder={select} span={2} />}
              {shown.cancellations && <NumberInput field="CancellationCount" decimals={0} />}
              {shown.adjustment && <Checkbox field="CeePaid" />}
              {shown.adjustment && <Checkbox field="AnahPaid" />}
              {shown.adjustment && <Checkbox field="IsFinancingPayment" />}
              {shown.mandate && <TextInput field="Iban" span={2} />}
              {shown.mandate && <TextInput field="Bic" />}
              {shown.mandate && <TextInput field="Umr" />}
              {shown.mandate && <DatePicker field="UmrDate" />}
              {shown.mandate && <NumberInput field="UmrSequence" decimals={0} />}
            </AutoFormGrid>
          </div>
        )}
      </div>
    </FormSection>
  );
}

function ClientCard() {
  const { t } = useTranslation('paymentReceiptSheet');
  const receipt = useReceiptTexts(RECEIPT_FIELDS);
  const details = useFilteredStore(getStoreByName('paymentReceiptDetail'), 'PaymentReceiptId', receipt.Id ?? '\u0000');
  const created = receipt.Id ? getStoreByName('paymentReceipt')?.isItemCreated(receipt.Id) === true : false;
  const locked = !created || details.length > 0;
  return <ClientInfoPanel clientField="ClientId" title={t('sections.client')} hint={locked && receipt.ClientId ? t('client.lockedHint') : undefined} />;
}

const CONTRACT_FIELDS = ['Id', 'ClientId', 'ForContract'] as const;

function ContractsCard() {
  const { t, i18n } = useTranslation('paymentReceiptSheet');
  const form = useFormContext();
  const receipt = useReceiptTexts(CONTRACT_FIELDS);
  const forContract = getStoreByName('paymentReceipt')?.getById(receipt.Id)?.ForContract === true;
  const [upToDate, setUpToDate] = useState(false);
  const [loaded, setLoaded] = useState<readonly EntityRecord[]>([]);
  const clientId = receipt.ClientId;
  useEffect(() => {
    setLoaded([]);
    if (!clientId) return;
    let live = true;
    const contracts = getStoreByName('contract')!;
    contracts
      .loadPage({
        pageSize: 500,
        page: 1,
        filterTree: {
          Operator: 'AND',
          Conditions: [
            { Rule: { Active: 'true' } },
            {
              Group: {
                Operator: 'OR',
                Conditions: [{ Rule: { PayingClientId: clientId } }, { Group: { Operator: 'AND', Conditions: [{ Rule: { PayingClientId: 'null' } }, { Rule: { 'siteClient.ClientId': clientId } }] } }],
              },
            },
          ],
        },
      })
      // The store shows a failed load and answers an empty page: its own error says it failed.
      .then(({ answer, error }) => {
        if (error !== undefined) throw new Error(error);
        if (live) setLoaded(answer.itemIds.map((id) => contracts.getById(id)).filter((c): c is EntityRecord => c !== undefined));
      })
      .catch((error: unknown) => {
        console.error('[PaymentReceiptContracts] chargement des contrats échoué', error);
        if (live) setLoaded([]);
      });
    return () => {
      live = false;
    };
  }, [clientId]);
  const linkStore = getStoreByName('contractPaymentReceipt');
  const links = useFilteredStore(linkStore, 'PaymentReceiptId', receipt.Id ?? '\u0000');
  const contractsVersion = useStoreVersion(getStoreByName('contract'));
  const liveLinkOf = (contractId: string) => links.find((l) => l.ContractId === contractId);
  const rows = useMemo(() => {
    const byId = new Map<string, EntityRecord>();
    for (const c of loaded) byId.set(String(c.Id), c);
    for (const link of links) {
      const id = textOf(link.ContractId);
      if (!id || byId.has(id) || linkStore?.isItemDeleted(String(link.Id))) continue;
      const contract = getStoreByName('contract')?.getById(id);
      if (contract) byId.set(id, contract);
    }
    return [...byId.values()].sort((a, b) => String(a.ContractNumber ?? '').localeCompare(String(b.ContractNumber ?? '')));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loaded, links, contractsVersion]);
  const isLinked = (contractId: string) => {
    const link = liveLinkOf(contractId);
    return link !== undefined && !linkStore?.isItemDeleted(String(link.Id));
  };
  const total = rows.filter((c) => isLinked(String(c.Id))).reduce((sum, c) => sum + numberOf(c.AmountIncludingTax), 0);
  const toggle = (contractId: string) => {
    if (form?.isReadOnly || !receipt.Id || !linkStore) return;
    const link = liveLinkOf(contractId);
    if (!link) linkStore.createItemLocally({ PaymentReceiptId: receipt.Id, ContractId: contractId });
    else if (linkStore.isItemDeleted(String(link.Id))) linkStore.unmarkForDeletion(String(link.Id));
    else linkStore.markForDeletion(String(link.Id));
  };
  const money = (v: number) => formatMoney(v, 'EUR', i18n.language);
  return (
    <FormSection
      title={t('sections.contracts')}
      icon={<FileSignature />}
      variant="info"
      actions={[{ icon: <FileSignature size={14} />, label: t('contracts.invoiceContracts'), title: t('contracts.invoiceContracts'), onClick: () => undefined, disabled: true }]}
    >
      <div className="flex flex-col gap-2" data-contracts-card>
        <div className="flex flex-wrap items-center gap-4">
          <Checkbox field="ForContract" />
          <Checkbox label={t('contracts.deadlineUpToDate')} checked={upToDate} onChange={setUpToDate} readOnly={!forContract || form?.isReadOnly === true} />
          <span className="ml-auto text-sm" data-contracts-total>
            {t('contracts.total')} <b>{money(total)}</b>
          </span>
        </div>
        {!clientId ? (
          <p className="text-sm text-base-content/60">{t('contracts.noClient')}</p>
        ) : rows.length === 0 ? (
          <p className="text-sm text-base-content/60">{t('contracts.noContracts')}</p>
        ) : (
          <ul className="flex flex-col gap-1">
            {rows.map((c) => {
              const id = String(c.Id);
              const number = typeof c.ContractNumber === 'string' && c.ContractNumber.trim() !== '' ? c.ContractNumber.trim() : '—';
              return (
                <li key={id} className="flex items-center gap-3 text-sm" data-contract-row={id}>
                  <input type="checkbox" className="checkbox checkbox-sm" checked={isLinked(id)} onChange={() => toggle(id)} disabled={form?.isReadOnly === true} />
                  <span className="flex-1">{number}</span>
                  <span>{money(numberOf(c.AmountIncludingTax))}</span>
                </li>
              );
            })}
          </ul>
        )}
      </div>
    </FormSection>
  );
}

function TrackingCard() {
  const { t } = useTranslation('paymentReceiptSheet');
  return (
    <FormSection title={t('sections.tracking')} icon={<History />} variant="secondary">
      <AutoFormGrid minItemWidth={150} maxColumns={4} gap={12}>
        <DatePicker field="InputDate" />
        <Checkbox field="FromApp" />
        <Checkbox field="TransferredtoAcoounting" />
        <Checkbox field="Cancelled" />
        <TextInput field="CancellationReason" />
        <DatePicker field="AccountingExportDate" />
        <DatePicker field="DirectDebitExportDate" />
        <TextInput field="FlowReference" />
        <SmartCombobox field="BankDepositId" storeName="bankDeposit" />
        <Checkbox field="Refund" />
      </AutoFormGrid>
    </FormSection>
  );
}

/** The receipt's "Informations" tab: the client, the receipt and its complements, the contracts, the tracking. */
export const PaymentReceiptInfoTab = memo(function PaymentReceiptInfoTab() {
  return (
    <div className="grid grid-cols-1 gap-4 p-4 xl:grid-cols-2" data-receipt-information>
      <ClientCard />
      <ReceiptCard />
      <ContractsCard />
      <TrackingCard />
    </div>
  );
});
