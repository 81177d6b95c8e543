import { Banknote, FileCog, IdCard, Package, ShieldCheck, StickyNote, Timer, Wrench } from 'lucide-react';
import { type ReactNode, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName, hasStore } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { parameterValue } from '../../kit/form/parameterValue';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { InterventionTypeColorField } from '../interventionTypes/InterventionTypeColorField';

const icon = (Icon: typeof IdCard) => <Icon className="size-4" aria-hidden />;

function Section({ title, Icon, variant, min = 160, children }: { title: string; Icon: typeof IdCard; variant: string; min?: number; children: ReactNode }) {
  return (
    <FormSection title={title} icon={icon(Icon)} variant={variant} className="h-full">
      <AutoFormGrid minItemWidth={min} maxColumns={2} gap={12}>
        {children}
      </AutoFormGrid>
    </FormSection>
  );
}

// The intervention types a contract plans (maintenance under contract, not intermediate), and its intermediate visits' types.
const flag = (field: string, value: boolean) => ({ Rule: { [field]: String(value) } });
const PLANNED_TYPES = [flag('Maintenance', true), flag('UnderContract', true), flag('Intermediary', false)];
const INTERMEDIATE_TYPES = [flag('Intermediary', true)];

function useFixedOptions() {
  const { t } = useTranslation('contractTypeSheet');
  return useMemo(
    () => ({
      type: [
        { value: 'P', label: t('options.type.individual') },
        { value: 'C', label: t('options.type.collective') },
      ],
      invoicing: (
        [
          [12, 'yearly'],
          [6, 'halfYearly'],
          [3, 'quarterly'],
          [2, 'biMonthly'],
          [1, 'monthly'],
          [0, 'maintenance'],
        ] as const
      ).map(([value, key]) => ({ value, label: t(`options.invoicing.${key}`) })),
      deviceSorting: (
        [
          [0, 'orderNumber'],
          [1, 'category'],
          [2, 'location'],
        ] as const
      ).map(([value, key]) => ({ value, label: t(`options.deviceSorting.${key}`) })),
    }),
    [t],
  );
}

function GeneralTab({ id }: { id: string }) {
  const { t } = useTranslation('contractTypeSheet');
  const options = useFixedOptions();
  useStoreCache(hasStore('parameter') ? getStoreByName('parameter') : undefined);
  const analytic = parameterValue('analyticalEntry') === true;
  return (
    <FormProvider storeName="contractType" itemId={id}>
      <SectionGrid columns={6} spans={[3, 3, 3, 3]} gap={16}>
        <Section title={t('sections.identity')} Icon={IdCard} variant="primary">
          <TextInput field="Label" span={2} />
          <TextInput field="Reference" />
          <Checkbox field="NoBillingSchedule" />
          <SmartCombobox field="Type" options={options.type} allowClear={false} />
          <SmartCombobox field="ContractGroupId" storeName="contractGroup" />
          <InterventionTypeColorField />
          <SmartCombobox field="SaleTypeId" storeName="saleType" />
          {analytic && <SmartCombobox field="AnalyticId" storeName="analytic" />}
        </Section>
        <Section title={t('sections.interventions')} Icon={Wrench} variant="info">
          <SmartCombobox field="InterventionTypeId" storeName="interventionType" queryConditions={PLANNED_TYPES} />
          <SmartCombobox field="IntermediateInterventionTypeId" storeName="interventionType" queryConditions={INTERMEDIATE_TYPES} />
          <NumberInput field="VisitNumber" />
          <TextInput field="MaintenanceDuration" type="time" />
          <Checkbox field="SetMaintenanceDuration" />
          <NumberInput field="InterventionDelay" suffix="h" />
          <NumberInput field="AlertRepairNumber" />
        </Section>
        <Section title={t('sections.deadlines')} Icon={Timer} variant="secondary">
          <NumberInput field="ContractDuration" suffix={t('units.months')} />
          <Checkbox field="NewDeadlineAtPayment" />
          <Checkbox field="NextMaintenanceAtDeadline" />
          <Checkbox field="NextFixedMaintenance" />
        </Section>
        <Section title={t('sections.guarantees')} Icon={ShieldCheck} variant="warning">
          <Checkbox field="TotalGuarantee" />
          <Checkbox field="SmallPieceGuarantee" />
          <NumberInput field="SmallPiecePrice" decimals={2} />
          <Checkbox field="WithOnCallDuty" />
        </Section>
      </SectionGrid>
    </FormProvider>
  );
}

function BillingTab({ id }: { id: string }) {
  const { t } = useTranslation('contractTypeSheet');
  const options = useFixedOptions();
  return (
    <FormProvider storeName="contractType" itemId={id}>
      <SectionGrid columns={6} spans={[3, 3, 6]} gap={16}>
        <Section title={t('sections.billing')} Icon={Banknote} variant="primary">
          <SmartCombobox field="Invoicing" options={options.invoicing} allowClear={false} />
          <TextInput field="InvoiceDistribution" placeholder={t('placeholders.invoiceDistribution')} />
          <NumberInput field="HalfYearlyRate" decimals={2} />
          <NumberInput field="QuaterlyRate" decimals={2} />
          <NumberInput field="MonthlyRate" decimals={2} />
        </Section>
        <Section title={t('sections.amountPark')} Icon={Package} variant="secondary">
          <Checkbox field="SetContractAmount" />
          <Checkbox field="ShowAmountOnWorkOrder" />
          <Checkbox field="LoadDeviceInvoice" />
          <SmartCombobox field="DeviceSorting" options={options.deviceSorting} allowClear={false} />
          <Checkbox field="AvailableInApp" />
        </Section>
        <Section title={t('sections.notes')} Icon={StickyNote} variant="info" min={240}>
          <TextArea field="Instruction" rows={5} />
          <TextArea field="Comment" rows={5} />
        </Section>
      </SectionGrid>
    </FormProvider>
  );
}

/**
 * The sheet of a contract type, the model of a maintenance contract: its identity, visits,
 * deadlines and guarantees, then its invoicing, amount, park and notes.
 */
export function ContractTypeSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('contractTypeSheet');
  const sheet = useSheet({ endpoint: 'contractType', id: entityId });
  const label = typeof sheet.item.Label === 'string' ? sheet.item.Label : '';
  const tabs = useMemo<SheetTabDef[]>(
    () => [
      { id: 'general', label: t('tabs.general'), icon: FileCog, render: () => <GeneralTab id={entityId} /> },
      { id: 'billing', label: t('tabs.billing'), icon: Banknote, render: () => <BillingTab id={entityId} /> },
    ],
    [entityId, t],
  );
  return (
    <EntitySheet
      endpoint="contractType"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={label || t('banner.new')}
      tabs={tabs}
      defaultTab="general"
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}

