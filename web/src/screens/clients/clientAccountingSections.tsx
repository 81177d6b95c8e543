// The sections of the client sheet's "comptabilite" tab: payment and SEPA mandate, prices
// and discounts, accounting, invoicing, Chorus Pro, notes, additional information and the
// rest. Each reads the client from the form around it.
import { Banknote, BookOpen, Calculator, FileText, Landmark, MessageSquare, Percent, RefreshCw, Settings2 } from 'lucide-react';
import { memo, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { AuxiliaryInput } from '../../kit/fields/AuxiliaryInput';
import { annualTurnover, propagateClientIban } from './clientActions';
import { useFormClient } from './clientFicheSections';
import { groupContractOptions, showContractAmountOptions, umrSequenceOptions } from './clientOptions';

const icon = (Icon: typeof Banknote) => <Icon className="size-4" aria-hidden />;

/** The client of the form has been saved at least once: the server knows it. */
function useSavedClient() {
  const { id, client } = useFormClient();
  const saved = Boolean(client && typeof client.Id === 'string' && client.Id !== '' && !getStoreByName('client')!.isItemCreated(id));
  return { client, saved };
}

export const ClientPaymentSection = memo(function ClientPaymentSection() {
  const { t } = useTranslation('clientSheet');
  const { client, saved } = useSavedClient();
  const sequences = useMemo(() => umrSequenceOptions(), []);
  const actions = saved && client ? [{ icon: icon(RefreshCw), title: t('actions.propagateIban'), onClick: () => void propagateClientIban(client) }] : [];
  return (
    <FormSection title={t('sections.payment')} icon={icon(Landmark)} variant="primary" actions={actions}>
      <AutoFormGrid minItemWidth={100} maxColumns={3} gap={12}>
        <SmartCombobox field="PaymentMethodId" storeName="paymentMethod" />
        <NumberInput field="PaymentDay" />
        <TextInput field="Bank" />
        <TextInput field="Gni" />
        <TextInput field="Iban" />
        <TextInput field="Bic" />
        <TextInput field="Umr" />
        <DatePicker field="UmrDate" />
        <SmartCombobox field="UmrSequence" options={sequences} />
      </AutoFormGrid>
    </FormSection>
  );
});

export const ClientTariffSection = memo(function ClientTariffSection() {
  const { t } = useTranslation('clientSheet');
  return (
    <FormSection title={t('sections.tariff')} icon={icon(Percent)} variant="success">
      <AutoFormGrid minItemWidth={120} maxColumns={2} gap={12}>
        <SmartCombobox field="ArticleTariffTypeId" storeName="articleTariffType" />
        <DatePicker field="ArticlePriceEndDate" />
        <SmartCombobox field="VatId" storeName="vat" />
        <NumberInput field="PieceDiscount" suffix="%" />
        <NumberInput field="LabourDiscount" suffix="%" />
        <NumberInput field="TravelDiscount" suffix="%" />
      </AutoFormGrid>
    </FormSection>
  );
});

export const ClientAccountingSection = memo(function ClientAccountingSection() {
  const { t } = useTranslation('clientSheet');
  const { client, saved } = useSavedClient();
  const actions = saved && client ? [{ icon: icon(Calculator), title: t('actions.annualTurnover'), onClick: () => void annualTurnover(client) }] : [];
  return (
    <FormSection title={t('sections.accounting')} icon={icon(BookOpen)} variant="info" actions={actions}>
      <AutoFormGrid minItemWidth={120} maxColumns={2} gap={12}>
        <TextInput field="Account" />
        <AuxiliaryInput field="Auxiliary" />
        <NumberInput field="ClientTurnover" suffix="€" />
      </AutoFormGrid>
    </FormSection>
  );
});

export const ClientInvoicingSection = memo(function ClientInvoicingSection() {
  const { t } = useTranslation('clientSheet');
  const amounts = useMemo(() => showContractAmountOptions(), []);
  const groups = useMemo(() => groupContractOptions(), []);
  return (
    <FormSection title={t('sections.invoicing')} icon={icon(FileText)} variant="warning">
      <AutoFormGrid minItemWidth={100} maxColumns={4} gap={12}>
        <Checkbox field="GroupByIntervention" />
        <Checkbox field="GroupByResidence" />
        <Checkbox field="GroupDeliveryNote" />
        <Checkbox field="DisplayQuantifiedDeliveryNote" />
        <NumberInput field="InvoiceCopyNumber" />
        <NumberInput field="WorkOrderCopyNumber" />
        <SmartCombobox field="ShowContractAmount" options={amounts} />
        <SmartCombobox field="GroupContract" options={groups} />
      </AutoFormGrid>
    </FormSection>
  );
});

export const ClientChorusSection = memo(function ClientChorusSection() {
  const { t } = useTranslation('clientSheet');
  return (
    <FormSection title={t('sections.chorus')} icon={icon(Banknote)} variant="secondary">
      <AutoFormGrid minItemWidth={100} maxColumns={3} gap={12}>
        <Checkbox field="UseChorusPortal" />
        <Checkbox field="ChorusCommitmentRequired" />
        <Checkbox field="ChorusServiceRequired" />
        <TextInput field="ChorusCommitmentNumber" />
        <TextInput field="ChorusServiceNumber" />
      </AutoFormGrid>
    </FormSection>
  );
});

export const ClientObservationsSection = memo(function ClientObservationsSection() {
  const { t } = useTranslation('clientSheet');
  return (
    <FormSection title={t('sections.observations')} icon={icon(MessageSquare)} variant="accent">
      <AutoFormGrid minItemWidth={150} maxColumns={4} gap={12}>
        <DatePicker field="CreationDate" />
        <TextInput field="Information" />
        <TextInput field="EnergyConsumptionNumber" />
        <TextArea field="CommentAboutClient" rows={6} span={2} />
        <TextArea field="CommentAboutAppointment" rows={6} span={2} />
      </AutoFormGrid>
    </FormSection>
  );
});

export const ClientMiscSection = memo(function ClientMiscSection() {
  const { t } = useTranslation('clientSheet');
  return (
    <FormSection title={t('sections.misc')} icon={icon(Settings2)} variant="neutral">
      <AutoFormGrid minItemWidth={120} maxColumns={2} gap={12}>
        <Checkbox field="UnderContract" />
        <TextInput field="Map" />
      </AutoFormGrid>
    </FormSection>
  );
});
