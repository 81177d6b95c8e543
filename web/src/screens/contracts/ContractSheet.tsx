import { Ban, Banknote, CalendarRange, ClipboardList, FileText, Flame, IdCard, Info, Link2, Receipt, Repeat, Wallet, Wrench } from 'lucide-react';
import { type ReactNode, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { ClientCombobox } from '../../kit/search/ClientCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { contractTypeOptionRenderer } from '../clients/contractCells';
import { openContractCancellationModal } from '../clients/openContractCancellationModal';
import { openContractInvoice } from '../clients/openContractInvoice';
import { useContractInvoicingOptions } from '../clients/useContractInvoicingOptions';
import { billContract } from './billContract';
import { ContractClientSection } from './ContractClientSection';
import { ContractDevicesTab } from './ContractDevicesTab';
import * as coreOps from '../../modules/contracts/coreOps';

export interface ContractSheetProps {
  entityId: string;
  initialTab?: string;
}

const icon = (Icon: typeof Info) => <Icon className="size-4" aria-hidden />;

function Section({ title, Icon, variant, min, max, children }: { title: string; Icon: typeof Info; variant: string; min: number; max: number; children: ReactNode }) {
  return (
    <FormSection title={title} icon={icon(Icon)} variant={variant} className="h-full">
      <AutoFormGrid minItemWidth={min} maxColumns={max} gap={12}>
        {children}
      </AutoFormGrid>
    </FormSection>
  );
}

/** The next invoice number is shown for contracts invoiced within the year or under a type lasting longer. */
function InvoiceNumberField({ contractId }: { contractId: string }) {
  const contract = useStoreItem(getStoreByName('contract'), contractId);
  const typeId = typeof contract?.ContractTypeId === 'string' ? contract.ContractTypeId : null;
  const type = useStoreItem(getStoreByName('contractType'), typeId);
  const shown = coreOps.contractInvoiceNumberShown(contract?.Invoicing ?? null, type?.ContractDuration ?? null);
  return shown ? <NumberInput field="InvoiceNumber" /> : null;
}

function InformationTab({ contractId }: { contractId: string }) {
  const { t } = useTranslation('contractSheet');
  const invoicing = useContractInvoicingOptions();
  return (
    <FormProvider storeName="contract" itemId={contractId}>
      <div className="flex flex-col gap-4" data-contract-information={contractId}>
        <SectionGrid columns={6} spans={[3, 3]}>
          <ContractClientSection contractId={contractId} />
          <div className="flex flex-col gap-4">
            <Section title={t('sections.identification')} Icon={IdCard} variant="info" min={150} max={3}>
              <TextInput field="ContractNumber" />
              <TextInput field="Note" />
              <SmartCombobox field="ContractTypeId" storeName="contractType" renderOption={contractTypeOptionRenderer} />
              <SmartCombobox field="ContractGroupId" storeName="contractGroup" />
              <AgencyCombobox field="AgencyId" />
              <Checkbox field="Active" />
            </Section>
            <Section title={t('sections.attachment')} Icon={Link2} variant="accent" min={150} max={3}>
              <ClientCombobox field="PayingClientId" />
              <DatePicker field="CreationDate" />
              <DatePicker field="LastInterventionDate" />
              <TextInput field="Information" />
              <NumberInput field="SortingDevice" />
              <NumberInput field="AbsenceCount" />
            </Section>
          </div>
        </SectionGrid>
        <SectionGrid columns={6} spans={[2, 2, 2]}>
          <Section title={t('sections.amounts')} Icon={Banknote} variant="success" min={130} max={2}>
            <NumberInput field="AmountWithoutTax" suffix="€" decimals={2} />
            <SmartCombobox field="VatId" storeName="vat" />
            <NumberInput field="AmountVat" suffix="€" decimals={2} />
            <NumberInput field="AmountIncludingTax" suffix="€" decimals={2} />
            <NumberInput field="ContractRateCostPrice" suffix="€" decimals={2} />
          </Section>
          <Section title={t('sections.lifecycle')} Icon={Repeat} variant="accent" min={130} max={2}>
            <DatePicker field="SubscriptionDate" />
            <DatePicker field="Deadline" />
            <Checkbox field="PrintedProposal" />
            <DatePicker field="PropositionDate" />
            <SmartCombobox field="ContractProposedTypeId" storeName="contractType" renderOption={contractTypeOptionRenderer} />
            <Checkbox field="PrintedRenewal" />
          </Section>
          <Section title={t('sections.cancellation')} Icon={Ban} variant="error" min={130} max={2}>
            <DatePicker field="CancellationDate" />
            <SmartCombobox field="CancellationReasonId" storeName="cancellationReason" />
            <TextArea field="Instruction" rows={3} span={2} rowSpan={2} />
          </Section>
        </SectionGrid>
        <SectionGrid columns={4} spans={[1, 1, 1, 1]}>
          <Section title={t('sections.billingSchedule')} Icon={CalendarRange} variant="warning" min={110} max={2}>
            <SmartCombobox field="Invoicing" options={invoicing} />
            <DatePicker field="NextInvoiceDate" />
            <InvoiceNumberField contractId={contractId} />
            <Checkbox field="InvoicedMaintenance" />
            <Checkbox field="InvoiceIfMaintenance" />
          </Section>
          <Section title={t('sections.payment')} Icon={Wallet} variant="info" min={110} max={2}>
            <SmartCombobox field="PaymentMethodId" storeName="paymentMethod" />
            <NumberInput field="PaymentDay" />
            <DatePicker field="ContractPaymentDate" />
          </Section>
          <Section title={t('sections.maintenance')} Icon={Wrench} variant="primary" min={110} max={2}>
            <DatePicker field="NextMaintenance" />
            <DatePicker field="LastMaintenance" />
            <DatePicker field="MaintenancePlanningDate" />
            <Checkbox field="MaintenanceDone" />
          </Section>
          <Section title={t('sections.visits')} Icon={ClipboardList} variant="accent" min={110} max={2}>
            <NumberInput field="VisitNumber" />
            <NumberInput field="TotalVisitNumber" />
            <TextInput field="MaintenanceDeviceDuration" />
          </Section>
        </SectionGrid>
      </div>
    </FormProvider>
  );
}

/**
 * The sheet of one maintenance contract: its client and site, every field in one scrolling
 * tab, the devices it covers, its status, and its billing, cancellation and invoice.
 */
export function ContractSheet({ entityId, initialTab = 'information' }: ContractSheetProps) {
  const { t } = useTranslation('contractSheet');
  const sheet = useSheet({ endpoint: 'contract', id: entityId });
  const contract = sheet.item;
  const contracts = getStoreByName('contract')!;
  // A contract the server does not hold yet has no id to act on.
  const hasId = typeof contract.Id === 'string' && contract.Id !== '' && !contracts.isItemCreated(contract.Id);
  const type = useStoreItem(getStoreByName('contractType'), typeof contract.ContractTypeId === 'string' ? contract.ContractTypeId : null);

  const status = coreOps.getContractStatus(contract);
  const tone = coreOps.getContractStatusTone(contract);
  const badges = useMemo<SheetBadge[]>(() => [{ variant: tone, text: t(`status.${status}`) }], [status, tone, t]);

  const customActions = useMemo<BannerActionButton[]>(() => {
    const current = () => contracts.getById(entityId) ?? contract;
    return [
      { id: 'bill', icon: Receipt, title: t('actions.bill'), disabled: !hasId, onClick: () => void billContract(current()) },
      { id: 'cancel', icon: Ban, title: t('actions.cancel'), disabled: !hasId, onClick: () => openContractCancellationModal(entityId) },
      { id: 'openInvoice', icon: FileText, title: t('actions.openInvoice'), disabled: !hasId, onClick: () => openContractInvoice(current()) },
    ];
    // The actions read the contract when clicked; the list changes only when the id comes or goes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [hasId, entityId, t]);

  const tabs = useMemo<SheetTabDef[]>(
    () => [
      { id: 'information', label: t('tabs.information'), icon: FileText, layout: 'scroll', render: () => <InformationTab contractId={entityId} /> },
      { id: 'devices', label: t('tabs.devices'), icon: Flame, layout: 'fill', keepMounted: true, render: () => <ContractDevicesTab contractId={entityId} isNew={!hasId} /> },
    ],
    [entityId, hasId, t],
  );

  const number = typeof contract.ContractNumber === 'string' ? contract.ContractNumber.trim() : '';
  return (
    <EntitySheet
      endpoint="contract"
      entityId={entityId}
      entityType={t('title.entityType')}
      title={number || t('title.new')}
      subtitle={typeof type?.Label === 'string' && type.Label !== '' ? type.Label : undefined}
      badges={badges}
      customActions={customActions}
      tabs={tabs}
      defaultTab={initialTab}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}
