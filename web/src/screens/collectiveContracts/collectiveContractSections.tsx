// The six sections of the collective contract's information tab: identity, period, billing,
// guarantees, billing address and miscellaneous. Each reads the contract from the form around it.
import { CalendarRange, FileText, IdCard, MapPin, Receipt, ShieldCheck } from 'lucide-react';
import { memo, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormContext } from '../../kit/form/useFormContext';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { ClientCombobox } from '../../kit/search/ClientCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SiteAddressAccessSection } from '../../modules/sites/components/SiteAddressAccessSection';
import { idText, NS, store } from './collectiveShared';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

const icon = (Icon: typeof IdCard) => <Icon className="size-4" aria-hidden />;

type T = (key: string) => string;
const options = (t: T, entries: [string | number, string][]): DropdownOption[] => entries.map(([value, key]) => ({ value, label: t(key) }));

/**
 * Chooses the contract's client: the billing name becomes the client's display name when the
 * client is in the cache (empty when its person records are not), and stays as it was when the
 * client is cleared.
 */
export function chooseContractClient(contractId: string, value: unknown): void {
  const clientId = idText(value);
  const contracts = store('collectiveContract');
  if (!clientId) {
    contracts.updateItemLocally(contractId, { ClientId: null });
    return;
  }
  const client = store('client').getById(clientId);
  if (!client) {
    contracts.updateItemLocally(contractId, { ClientId: clientId });
    return;
  }
  const name = coreOps.clientLabelFromStores(client) ?? '';
  contracts.updateItemLocally(contractId, { ClientId: clientId, Name: name });
}

export const CollectiveContractIdentitySection = memo(function CollectiveContractIdentitySection() {
  const { t } = useTranslation(NS);
  const form = useFormContext();
  const id = form?.itemId ?? '';
  const contract = useStoreItem(store('collectiveContract'), id || null);
  const contractTypes = useMemo(() => options(t, [[0, 'options.none'], [1, 'options.contractType.maintenance'], [2, 'options.contractType.frameworkOrder']]), [t]);
  const collectiveTypes = useMemo(() => options(t, [[0, 'options.none'], [1, 'options.collectiveType.private'], [2, 'options.collectiveType.public']]), [t]);
  return (
    <FormSection title={t('sections.identity')} icon={icon(IdCard)} variant="primary" className="h-full">
      <AutoFormGrid minItemWidth={150} maxColumns={3} gap={12}>
        <ClientCombobox field="ClientId" value={contract?.ClientId ?? null} onChange={(v) => id && chooseContractClient(id, v)} />
        <ClientCombobox field="PayingClientId" />
        <AgencyCombobox field="AgencyId" />
      </AutoFormGrid>
      <AutoFormGrid minItemWidth={120} maxColumns={4} gap={12} className="mt-3">
        <TextInput field="CollectiveContractNumber" />
        <SmartCombobox field="CollectiveContractType" options={contractTypes} />
        <SmartCombobox field="CollectiveType" options={collectiveTypes} />
        <TextInput field="Property" />
      </AutoFormGrid>
      <AutoFormGrid minItemWidth={150} maxColumns={1} gap={12} className="mt-3">
        <TextArea field="CollectiveContractName" rows={1} />
      </AutoFormGrid>
    </FormSection>
  );
});

export const CollectiveContractPeriodSection = memo(function CollectiveContractPeriodSection() {
  const { t } = useTranslation(NS);
  return (
    <FormSection title={t('sections.period')} icon={icon(CalendarRange)} variant="info" className="h-full">
      <AutoFormGrid minItemWidth={150} maxColumns={3} gap={12}>
        <DatePicker field="Subscription" />
        <DatePicker field="ContractStartDate" />
        <NumberInput field="Duration" suffix={t('suffix.months')} />
        <DatePicker field="ContractEndDate" />
        <DatePicker field="InitialIndex" />
        <Checkbox field="Renewable" />
        <Checkbox field="Obsolete" />
      </AutoFormGrid>
    </FormSection>
  );
});

export const CollectiveContractBillingSection = memo(function CollectiveContractBillingSection() {
  const { t } = useTranslation(NS);
  const invoicing = useMemo(() => options(t, [['P', 'options.invoicing.prorata'], ['A', 'options.invoicing.progress']]), [t]);
  const terms = useMemo(() => options(t, [['A', 'options.term.upfront'], ['E', 'options.term.arrears']]), [t]);
  const groupBy = useMemo(
    () =>
      options(t, [
        [0, 'options.groupBy.byIntervention'],
        [1, 'options.groupBy.grouped'],
        [2, 'options.groupBy.byResidence'],
        [3, 'options.groupBy.byManagementUnit'],
        [4, 'options.groupBy.byAgency'],
      ]),
    [t],
  );
  return (
    <FormSection title={t('sections.billing')} icon={icon(Receipt)} variant="primary" className="h-full">
      <AutoFormGrid minItemWidth={140} maxColumns={4} gap={12}>
        <SmartCombobox field="Invoicing" options={invoicing} />
        <NumberInput field="InvoicingFrequency" suffix={t('suffix.months')} />
        <SmartCombobox field="Term" options={terms} />
        <SmartCombobox field="GroupByIntervention" options={groupBy} />
        <SmartCombobox field="SaleTypeId" storeName="saleType" />
        <SmartCombobox field="AnalyticId" storeName="analytic" />
        <NumberInput field="ConstructionSitePrice" decimals={2} suffix="€" />
        <NumberInput field="ConstructionSitePriceThreshold" decimals={2} suffix="€" />
        <Checkbox field="InvoiceByGroup" />
        <Checkbox field="InvoiceByService" />
        <Checkbox field="InvoiceByVat" />
        <Checkbox field="InvoiceByAccomodationDetail" />
      </AutoFormGrid>
    </FormSection>
  );
});

export const CollectiveContractGuaranteesSection = memo(function CollectiveContractGuaranteesSection() {
  const { t } = useTranslation(NS);
  return (
    <FormSection title={t('sections.guarantees')} icon={icon(ShieldCheck)} variant="info" className="h-full">
      <AutoFormGrid minItemWidth={150} maxColumns={3} gap={12}>
        <NumberInput field="InterventionDelay" decimals={2} suffix="h" />
        <TechnicianCombobox field="TechnicianId" />
        <NumberInput field="AbsenceNumberPlanning" />
        <TextInput field="InterventionCondition" />
        <NumberInput field="SmallPiecePrice" decimals={2} suffix="€" />
        <Checkbox field="TotalGuarantee" />
        <Checkbox field="SmallPieceGuarantee" />
        <Checkbox field="WithOnCallDuty" />
      </AutoFormGrid>
    </FormSection>
  );
});

export const CollectiveContractBillingAddressSection = memo(function CollectiveContractBillingAddressSection() {
  const { t } = useTranslation(NS);
  const form = useFormContext();
  const contract = useStoreItem(store('collectiveContract'), form?.itemId ?? null);
  return (
    <FormSection title={t('sections.billingAddress')} icon={icon(MapPin)} variant="info" className="h-full">
      <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
        <TextInput field="Civility" />
        <TextInput field="Name" />
      </AutoFormGrid>
      <div className="mt-3">
        <SiteAddressAccessSection addressId={idText(contract?.AddressId)} />
      </div>
    </FormSection>
  );
});

const PLATFORMS: DropdownOption[] = ['Citron', 'Intent', 'SopraSteria'].map((p) => ({ value: p, label: p }));

export const CollectiveContractMiscSection = memo(function CollectiveContractMiscSection() {
  const { t } = useTranslation(NS);
  return (
    <FormSection title={t('sections.misc')} icon={icon(FileText)} variant="info" className="h-full">
      <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
        <TextArea field="Comment" rows={5} span={2} rowSpan={2} />
        <Checkbox field="ShowCommentOvrek" />
        <SmartCombobox field="PlatformName" options={PLATFORMS} />
        <DatePicker field="PlatformStartDate" />
        <TextInput field="NoticeVisitDocument" />
      </AutoFormGrid>
    </FormSection>
  );
});
