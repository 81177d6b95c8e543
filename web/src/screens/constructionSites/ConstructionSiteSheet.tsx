import { BarChart3, CalendarRange, HardHat, Info, Link2, Percent, Users, Calculator } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../kit/dates/DatePicker';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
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
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { ClientInfoPanel } from '../../modules/clientPanels/components/ClientInfoPanel';
import { ConstructionSiteProfitabilityTab } from './ConstructionSiteProfitabilityTab';
import { ConstructionSiteRelatedView } from './ConstructionSiteRelatedView';
import { useDistinctValueSuggestions } from './useDistinctValueSuggestions';

const text = (v: unknown) => (typeof v === 'string' ? v.trim() : '');
const icon = (Icon: typeof Info) => <Icon className="size-4" aria-hidden />;

function ConstructionSiteIdentitySection() {
  const { t } = useTranslation('constructionSiteSheet');
  return (
    <FormSection title={t('sections.identity')} icon={icon(HardHat)} variant="primary">
      <AutoFormGrid minItemWidth={220} maxColumns={2} gap={8}>
        <TextInput field="ConstructionSiteNumber" />
        <DatePicker field="CreationDate" />
        <TextInput field="Reference" />
        <TextInput field="Label" />
        <ClientCombobox field="InterventionClientId" />
        <AgencyCombobox field="AgencyId" clientField="PayingClientId" />
        <TextArea field="Description" rows={4} span={2} rowSpan={2} />
      </AutoFormGrid>
    </FormSection>
  );
}

function ConstructionSiteClientSection() {
  const { t } = useTranslation('constructionSiteSheet');
  return <ClientInfoPanel clientField="PayingClientId" title={t('sections.client')} />;
}

function ConstructionSitePlanningSection() {
  const { t } = useTranslation('constructionSiteSheet');
  return (
    <FormSection title={t('sections.planning')} icon={icon(CalendarRange)} variant="secondary">
      <AutoFormGrid minItemWidth={200} maxColumns={2} gap={8}>
        <DatePicker field="PlannedStartDate" />
        <DatePicker field="PlannedEndDate" />
        <DatePicker field="ActualStartDate" />
        <DatePicker field="ActualEndDate" />
        <DatePicker field="SignatureDate" />
        <DatePicker field="Deadline" />
        <SmartCombobox field="ConstructionSiteStateId" storeName="constructionSiteState" labelField="Label" />
        <Checkbox field="Finished" />
      </AutoFormGrid>
    </FormSection>
  );
}

function ConstructionSiteStakeholdersSection() {
  const { t } = useTranslation('constructionSiteSheet');
  const engineering = useDistinctValueSuggestions('EngineeringDepartment');
  const architect = useDistinctValueSuggestions('Architect');
  return (
    <FormSection title={t('sections.stakeholders')} icon={icon(Users)} variant="secondary">
      <AutoFormGrid minItemWidth={200} maxColumns={2} gap={8}>
        <SmartCombobox field="SalespersonId" storeName="salesperson" />
        <TechnicianCombobox field="TechnicianId" />
        <TextInput field="EngineeringDepartment" onSearch={engineering.search} suggestions={engineering.suggestions} />
        <TextInput field="Architect" onSearch={architect.search} suggestions={architect.suggestions} />
        <SmartCombobox field="ConstructionSiteTypeId" storeName="constructionSiteType" labelField="Label" />
        <SmartCombobox field="ConstructionSiteGroupId" storeName="constructionSiteGroup" labelField="Label" />
        <NumberInput field="Distance" suffix="km" />
        <TextInput field="JourneyDuration" />
      </AutoFormGrid>
    </FormSection>
  );
}

function ConstructionSiteRatesSection() {
  const { t } = useTranslation('constructionSiteSheet');
  return (
    <FormSection title={t('sections.rates')} icon={icon(Percent)} variant="primary">
      <AutoFormGrid minItemWidth={200} maxColumns={2} gap={8}>
        <NumberInput field="PieceOverheadCost" suffix="%" decimals={2} />
        <NumberInput field="LabourOverheadCost" suffix="%" decimals={2} />
        <NumberInput field="PieceMarginRate" suffix="%" decimals={2} />
        <NumberInput field="LabourMarginRate" suffix="%" decimals={2} />
        <NumberInput field="HourlyCost" suffix="€" decimals={2} span={2} />
      </AutoFormGrid>
    </FormSection>
  );
}

function ConstructionSiteAnalysisRatesSection() {
  const { t } = useTranslation('constructionSiteSheet');
  return (
    <FormSection title={t('sections.analysisRates')} icon={icon(Calculator)} variant="secondary">
      <AutoFormGrid minItemWidth={200} maxColumns={2} gap={8}>
        <NumberInput field="PurchaseRate" suffix="%" decimals={2} />
        <NumberInput field="HourlyRate" suffix="%" decimals={2} />
        <NumberInput field="LabourCostRate" suffix="%" decimals={2} />
        <NumberInput field="OverheadCostRate" suffix="%" decimals={2} />
        <NumberInput field="EstimatedPrice" suffix="€" decimals={2} />
        <NumberInput field="JourneyCost" suffix="€" decimals={2} />
      </AutoFormGrid>
    </FormSection>
  );
}

/** The sheet of a construction site: its information, its profitability and its related documents. */
export function ConstructionSiteSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('constructionSiteSheet');
  const sheet = useSheet({ endpoint: 'constructionSite', id: entityId });
  const site = sheet.item;
  const hasId = text(site.Id) !== '';
  const tabs = useMemo<SheetTabDef[]>(
    () => [
      {
        id: 'information',
        label: t('tabs.information'),
        icon: Info,
        render: () => (
          <FormProvider storeName="constructionSite" itemId={entityId}>
            <SectionGrid columns={6} spans={[3, 3, 3, 3]} gap={16}>
              <ConstructionSiteIdentitySection />
              <ConstructionSiteClientSection />
              <ConstructionSitePlanningSection />
              <ConstructionSiteStakeholdersSection />
            </SectionGrid>
          </FormProvider>
        ),
      },
      {
        id: 'profitability',
        label: t('tabs.profitability'),
        icon: BarChart3,
        render: () => (
          <FormProvider storeName="constructionSite" itemId={entityId}>
            <SectionGrid columns={6} spans={[3, 3, 6]} gap={16}>
              <ConstructionSiteRatesSection />
              <ConstructionSiteAnalysisRatesSection />
              <ConstructionSiteProfitabilityTab constructionSiteId={entityId} />
            </SectionGrid>
          </FormProvider>
        ),
      },
      {
        id: 'related',
        label: t('related.title'),
        icon: Link2,
        layout: 'fill',
        keepMounted: true,
        render: () => (hasId ? <ConstructionSiteRelatedView constructionSiteId={entityId} /> : null),
      },
    ],
    [t, entityId, hasId],
  );
  const number = text(site.ConstructionSiteNumber);
  return (
    <EntitySheet
      endpoint="constructionSite"
      entityId={entityId}
      entityType={t('title.entityType')}
      title={text(site.Label) || t('title.new')}
      subtitle={number || undefined}
      tabs={tabs}
      defaultTab="information"
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}
