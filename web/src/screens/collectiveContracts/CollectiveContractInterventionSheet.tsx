import { CalendarCog, Info, ListPlus, Megaphone, UserCog, Users } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStoreByFields } from '../../data/hooks/useFilteredStoreByFields';
import { useDeletedIds } from '../../data/hooks/useDeletedIds';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import type { RowSource } from '../../modules/lists/state/RowSource';
import { openRecordSheet } from '../../modules/lists/utils/openRecordSheet';
import { ENTITY_LIST_CONFIGS } from '../../modules/lists/config/ENTITY_LIST_CONFIGS';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { loadCampaignCapacities, setCapacityNumber } from './campaignCapacities';
import { ConcernedClientsModal } from './ConcernedClientsModal';
import { and, idText, NS, saveContract, store, text } from './collectiveShared';
import { CAMPAIGN_MONTHS, CAMPAIGN_WEEKDAYS, CAMPAIGN_WEEKS, JoinedChoiceSelect } from './JoinedChoiceSelect';
import { residenceConditions } from './CollectiveContractServiceSheet';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

const icon = (Icon: typeof Info) => <Icon className="size-4" aria-hidden />;
const CONTRACT_TYPE_C = [{ Rule: { ContractType: 'C' } }];
const NO_CONDITIONS: { field: string; value: unknown }[] = [];

/** Makes the campaign's capacity slots, saves them at once, then saves the contract. */
export async function generateCampaignCapacities(campaign: EntityRecord): Promise<void> {
  const campaignId = String(campaign.Id);
  const capacities = store('timeSlotCapacity');
  store('collectiveContractIntervention').run((endpoint) => coreOps.executeCommandRule(endpoint, campaign, 'generate-intervention-capacity-slots', null));
  const created = capacities
    .getItems()
    .filter((c) => c.CollectiveContractInterventionId === campaignId && capacities.isItemCreated(String(c.Id)))
    .map((c) => String(c.Id));
  if (created.length > 0) {
    try {
      await capacities.saveScoped(created);
    } catch {
      // Reported by the store.
    }
  }
  await saveContract(idText(campaign.CollectiveContractId));
}

function CapacitiesSection({ campaign }: { campaign: EntityRecord }) {
  const { t } = useTranslation(NS);
  const campaignId = String(campaign.Id);
  const hasId = Boolean(idText(campaign.Id)) && !store('collectiveContractIntervention').isItemCreated(campaignId);
  const capacitiesStore = store('timeSlotCapacity');
  const conditions = useMemo(() => [{ field: 'CollectiveContractInterventionId', value: campaignId }], [campaignId]);
  const capacities = useFilteredStoreByFields(capacitiesStore, conditions);
  useEffect(() => {
    if (hasId) void loadCampaignCapacities(campaignId);
  }, [hasId, campaignId]);
  const sorted = useMemo(() => [...capacities].sort((a, b) => text(a.Label).localeCompare(text(b.Label))), [capacities]);
  const perDay = sorted.reduce((sum, c) => sum + (typeof c.NumberToSchedule === 'number' ? c.NumberToSchedule : 0), 0);
  const canGenerate = hasId && coreOps.canGenerateInterventionCapacitySlots(campaignId, capacities);
  return (
    <FormSection
      title={t('capacities.title')}
      icon={icon(CalendarCog)}
      variant="secondary"
      actions={canGenerate ? [{ icon: icon(ListPlus), label: t('capacities.generate'), title: t('capacities.generate'), onClick: () => void generateCampaignCapacities(campaign) }] : []}
      headerContent={perDay > 0 ? <span className="text-sm" data-capacity-total>{`${t('capacities.perDay')} ${perDay}`}</span> : undefined}
    >
      {sorted.length === 0 ? (
        <p className="text-sm opacity-60">{t('capacities.empty')}</p>
      ) : (
        <div className="grid gap-2" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(11rem, 1fr))' }}>
          {sorted.map((c) => (
            <label key={String(c.Id)} className="flex items-center gap-2 text-sm" data-capacity={text(c.Label)}>
              <span className="flex-1 truncate">{text(c.Label)}</span>
              <span className="w-20">
                <NumberInput value={typeof c.NumberToSchedule === 'number' ? c.NumberToSchedule : 0} onChange={(v) => void setCapacityNumber(String(c.Id), v)} inputSize="xs" />
              </span>
            </label>
          ))}
        </div>
      )}
    </FormSection>
  );
}

function CampaignSections({ campaignId, contractId }: { campaignId: string; contractId: string | null }) {
  const { t } = useTranslation(NS);
  // Every cached reason; the label is what the campaign stores.
  const reasons = useFilteredStoreByFields(store('interventionReason'), NO_CONDITIONS);
  const reasonOptions = useMemo<DropdownOption[]>(() => reasons.map((r) => ({ value: text(r.Label), label: text(r.Label) })), [reasons]);
  const campaign = useStoreItem(store('collectiveContractIntervention'), campaignId);
  return (
    <SectionGrid columns={2} spans={[1, 1, 2]}>
      <FormSection title={t('sections.campaign')} icon={icon(Megaphone)} variant="primary" className="h-full">
        <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
          <SmartCombobox field="ResidenceId" storeName="residence" labelField="Name" queryConditions={residenceConditions(contractId)} />
          <SmartCombobox field="ManagementUnitId" storeName="managementUnit" />
          <SmartCombobox field="InterventionTypeId" storeName="interventionType" queryConditions={CONTRACT_TYPE_C} />
          <NumberInput field="Number" />
          <JoinedChoiceSelect field="Month" choices={CAMPAIGN_MONTHS} />
          <JoinedChoiceSelect field="Week" choices={CAMPAIGN_WEEKS} />
          <JoinedChoiceSelect field="Day" choices={CAMPAIGN_WEEKDAYS} />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.campaignPlanning')} icon={icon(UserCog)} variant="info" className="h-full">
        <AutoFormGrid minItemWidth={150} maxColumns={2} gap={12}>
          <SmartCombobox field="TimeSlotId" storeName="timeSlot" />
          <TextInput field="Hour" type="time" />
          <TextInput field="Duration" type="time" />
          <SmartCombobox field="InterventionReason" options={reasonOptions} />
          <TechnicianCombobox field="TechnicianId" />
          <SmartCombobox field="AppointmentStateId" storeName="appointmentState" />
          <TextArea field="AdditionalCommentAppointment" rows={2} span={2} />
        </AutoFormGrid>
      </FormSection>
      {campaign && <CapacitiesSection campaign={campaign} />}
    </SectionGrid>
  );
}

/** The clients the campaign's links name; no link: no row. */
function ConcernedClientsTable({ campaignId, onEdit, canEdit }: { campaignId: string; onEdit: () => void; canEdit: boolean }) {
  const { t } = useTranslation(NS);
  const links = store('collectiveContractClient');
  const conditions = useMemo(() => [{ field: 'CollectiveContractInterventionId', value: campaignId }], [campaignId]);
  const rows = useFilteredStoreByFields(links, conditions);
  const deleted = useDeletedIds(links);
  const clientIds = useMemo(() => {
    const gone = new Set(deleted);
    return [...new Set(rows.filter((l) => !gone.has(String(l.Id))).map((l) => text(l.ClientId)).filter((id) => id !== ''))];
  }, [rows, deleted]);
  const source = useMemo<RowSource>(
    () => ({ type: 'server', baseFilterTree: and([{ Rule: { Id: clientIds.length > 0 ? clientIds.join(',') : 'null' } }]) }),
    [clientIds],
  );
  const list = useListPage({ entityEndpoint: 'client', source });
  return (
    <GenericTable
      {...list.tableProps}
      data={list.data}
      columns={list.columns.map((c) => ({ ...c, editable: false }))}
      keyExtractor={list.keyExtractor}
      pagination={list.pagination}
      sortState={list.sortProps.sortState}
      onSortChange={list.sortProps.onSortChange}
      onRowDoubleClick={(record) => openRecordSheet(ENTITY_LIST_CONFIGS.client!, record, true)}
      extraActions={[{ id: 'edit-concerned-clients', icon: icon(Users), tooltip: t('concernedClients.edit'), disabled: !canEdit, onClick: onEdit }]}
      sectionTitle={t('tabs.concernedClients')}
      compact
    />
  );
}

/** Syncs the campaign's links with the chosen clients, then saves the contract. */
export async function syncConcernedClients(campaign: EntityRecord, clientIds: string[]): Promise<void> {
  store('collectiveContractIntervention').run((endpoint) => coreOps.executeCommandRule(endpoint, campaign, 'sync-collective-intervention-clients', { selectedClientIds: clientIds }));
  await saveContract(idText(campaign.CollectiveContractId));
}

/** One intervention campaign of a collective contract. */
export function CollectiveContractInterventionSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation(NS);
  const sheet = useSheet({ endpoint: 'collectiveContractIntervention', id: entityId, relations: [] });
  const campaign = sheet.item;
  const contractId = idText(campaign.CollectiveContractId);
  const contract = useStoreItem(store('collectiveContract'), contractId);
  const [choosing, setChoosing] = useState(false);
  const hasId = Boolean(idText(campaign.Id));
  const tabs = useMemo<SheetTabDef[]>(
    () => [
      {
        id: 'information',
        label: t('tabs.information'),
        icon: Info,
        layout: 'scroll',
        render: () => (
          <FormProvider storeName="collectiveContractIntervention" itemId={entityId}>
            <CampaignSections campaignId={entityId} contractId={contractId} />
          </FormProvider>
        ),
      },
      {
        id: 'concernedClients',
        label: t('tabs.concernedClients'),
        icon: Users,
        layout: 'fill',
        keepMounted: true,
        render: () => <ConcernedClientsTable campaignId={entityId} canEdit={hasId} onEdit={() => setChoosing(true)} />,
      },
    ],
    [t, entityId, contractId, hasId],
  );
  return (
    <>
      <EntitySheet
        endpoint="collectiveContractIntervention"
        entityId={entityId}
        entityType={t('interventionSheet.entityType')}
        title={text(contract?.CollectiveContractNumber) || t('interventionSheet.new')}
        tabs={tabs}
        defaultTab="information"
        save={sheet.save}
        isSaving={sheet.isSaving}
        isMarkedForDeletion={sheet.isMarkedForDeletion}
      />
      <ConcernedClientsModal
        isOpen={choosing}
        interventionId={entityId}
        interventionResidenceId={idText(campaign.ResidenceId)}
        contractClientId={idText(contract?.ClientId)}
        onClose={() => setChoosing(false)}
        onConfirm={(ids) => {
          setChoosing(false);
          const current = store('collectiveContractIntervention').getById(entityId);
          if (current) void syncConcernedClients(current, ids);
        }}
      />
    </>
  );
}

