import { CalendarSearch, ClipboardList, IdCard, Users } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord, OrderBy } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreSelector } from '../../data/hooks/useStoreSelector';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { notify } from '../../kit/dialogs/notify';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { parameterValue } from '../../kit/form/parameterValue';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { useFieldAccess } from '../../kit/form/useFieldAccess';
import { useFormContext } from '../../kit/form/useFormContext';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { SiteClientInfoPanel } from '../../modules/clientPanels/components/SiteClientInfoPanel';
import { listActionHandlers } from '../../modules/lists/state/listActionHandlers';
import { appointmentClientRefusal } from '../../modules/planning/utils/appointmentClientRefusal';
import { fillSalespersonLines } from '../../modules/planning/utils/appointmentActions';
import { AppointmentPayersSection } from './AppointmentPayersSection';
import { useAppointment, useAppointmentSite } from './useAppointmentRecords';
import * as coreOps from '../../modules/appointments/coreOps';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);
const rule = (field: string, value: string) => ({ Rule: { [field]: value } });

function AppointmentClientSection({ appointment }: { appointment: EntityRecord }) {
  const { t } = useTranslation('appointmentSheet');
  const form = useFormContext();
  const guard = useCallback(
    (clientId: string) => {
      const refusal = appointmentClientRefusal(clientId);
      if (refusal) return t(`client.${refusal}`);
      // The client's anomalies may not be here yet: once loaded, a blocking one undoes the choice.
      void getStoreByName('anomaly')
        ?.getAll(500, 1, { Operator: 'AND', Conditions: [rule('ClientId', clientId)] })
        .then(() => {
          if (appointmentClientRefusal(clientId) !== 'blockedAnomaly') return;
          notify.warning(t('client.blockedAnomaly'));
          const link = getStoreByName('siteClient')?.getById(textOf(form?.storeHook.getById(form.itemId ?? '')?.SiteClientId) ?? '');
          if (link?.ClientId === clientId) form?.updateField('SiteClientId', null);
        })
        .catch(() => undefined);
      return null;
    },
    [t, form],
  );
  return <SiteClientInfoPanel siteClientField="SiteClientId" siteClientId={textOf(appointment.SiteClientId)} clientSelectionGuard={guard} />;
}

/**
 * Runs the salesperson propagation when only the salesperson changed (never on the first
 * display, nor when the client-at-site changed with it), for a saved appointment whose action
 * is allowed.
 */
function useSalespersonPropagation(appointmentId: string, appointment: EntityRecord, allowed: boolean) {
  const previous = useRef<{ salesperson: string | null; siteClient: string | null } | null>(null);
  const salesperson = textOf(appointment.SalespersonId);
  const siteClient = textOf(appointment.SiteClientId);
  const hasId = textOf(appointment.Id) !== null && !getStoreByName('appointment')!.isItemCreated(appointmentId);
  useEffect(() => {
    const before = previous.current;
    previous.current = { salesperson, siteClient };
    if (!before || before.siteClient !== siteClient || before.salesperson === salesperson) return;
    if (!hasId || !allowed) return;
    void fillSalespersonLines(appointmentId);
    // Runs once per change of the two watched fields.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [salesperson, siteClient]);
}

function AppointmentIdentificationSection({ appointmentId, appointment }: { appointmentId: string; appointment: EntityRecord }) {
  const { t } = useTranslation('appointmentSheet');
  const form = useFormContext();
  const siteClientId = textOf(appointment.SiteClientId);
  const fill = useActionAccess('appointment', 'fillSalespersonLines', appointmentId);
  useSalespersonPropagation(appointmentId, appointment, !form?.isReadOnly && fill.level === AccessLevel.Modify);
  const quotationConditions = useMemo(() => (siteClientId ? [rule('SiteClientId', siteClientId), rule('Invoiced', 'false')] : null), [siteClientId]);
  const select = t('placeholders.select');
  return (
    <FormSection title={t('sections.identification')} icon={<IdCard />} variant="accent">
      <div className="flex flex-col gap-3" data-appointment-identification>
        <AutoFormGrid minItemWidth={150} maxColumns={4} gap={12}>
          <TextInput field="AppointmentNumber" />
          <AgencyCombobox field="AgencyId" clientField="SiteClientId" placeholder={select} />
          <SmartCombobox field="DepotId" storeName="depot" placeholder={select} />
          <SmartCombobox field="QuotationId" storeName="quotation" searchFields={['QuotationNumber', 'Name']} queryConditions={quotationConditions} placeholder={select} />
          <SmartCombobox field="ConstructionSiteId" storeName="constructionSite" searchFields={['ConstructionSiteNumber', 'Label']} placeholder={select} />
          <SmartCombobox field="AnalyticId" storeName="analytic" placeholder={select} />
          <SmartCombobox field="SalespersonId" storeName="salesperson" placeholder={select} />
          <TechnicianCombobox field="LastTechnicianId" placeholder={select} />
        </AutoFormGrid>
        <AppointmentPayersSection appointment={appointment} />
        {(textOf(appointment.OriginalAppointmentId) || textOf(appointment.PlanningId)) && (
          <AutoFormGrid minItemWidth={150} maxColumns={4} gap={12}>
            {textOf(appointment.OriginalAppointmentId) && <SmartCombobox field="OriginalAppointmentId" storeName="appointment" searchFields={['AppointmentNumber']} placeholder={select} />}
            {textOf(appointment.PlanningId) && <SmartCombobox field="PlanningId" storeName="planning" placeholder={select} />}
          </AutoFormGrid>
        )}
      </div>
    </FormSection>
  );
}

/** The client's collective contracts still in force: null while there is none to offer. */
function useCollectiveContractConditions(clientId: string | null): unknown[] | null {
  const links = getStoreByName('collectiveContractClient');
  useEffect(() => {
    if (clientId) void links?.getAll(500, 1, { Operator: 'AND', Conditions: [rule('ClientId', clientId)] }).catch(() => undefined);
  }, [clientId, links]);
  const ids = useStoreSelector(
    links,
    (store) => {
      if (!clientId) return '';
      const out = new Set<string>();
      for (const [id, row] of store.itemsCache) if (row.ClientId === clientId && !store.isItemDeleted(id) && textOf(row.CollectiveContractId)) out.add(String(row.CollectiveContractId));
      return [...out].sort().join(',');
    },
    (a, b) => a === b,
    '',
  );
  return useMemo(() => (ids === '' ? null : [rule('Id', ids), rule('Obsolete', 'false')]), [ids]);
}

function AppointmentInterventionSection({ appointment }: { appointment: EntityRecord }) {
  const { t } = useTranslation('appointmentSheet');
  const { clientId } = useAppointmentSite(appointment);
  const siteClientId = textOf(appointment.SiteClientId);
  const payerId = textOf(appointment.PayingClientId) ?? clientId;
  const analyticId = textOf(appointment.AnalyticId);
  const parameters = useStoreVersion(getStoreByName('parameter'));
  const analytical = useMemo(() => parameterValue('analyticalEntry') === true, [parameters]);
  // The first active contract of the client-at-site, for the contract choice.
  useEffect(() => {
    if (siteClientId)
      void getStoreByName('contract')
        ?.getAll(1, 1, { Operator: 'AND', Conditions: [rule('SiteClientId', siteClientId), rule('Active', 'true')] }, undefined, { field: 'ContractNumber', direction: 'ASC' } as OrderBy)
        .catch(() => undefined);
  }, [siteClientId]);
  const requestorConditions = useMemo(() => (payerId ? [rule('ClientId', payerId), rule('AddressType', 'contact')] : null), [payerId]);
  const contractConditions = useMemo(() => (siteClientId ? [rule('SiteClientId', siteClientId)] : null), [siteClientId]);
  const collectiveConditions = useCollectiveContractConditions(clientId);
  const typeConditions = useMemo(
    () => (analytical && analyticId ? [{ Group: { Operator: 'OR', Conditions: [rule('AnalyticId', 'null'), rule('AnalyticId', analyticId)] } }] : undefined),
    [analytical, analyticId],
  );
  const select = t('placeholders.select');
  return (
    <FormSection title={t('sections.intervention')} icon={<ClipboardList />} className="h-full">
      <div className="flex flex-col gap-3" data-appointment-intervention>
        <AutoFormGrid minItemWidth={150} maxColumns={4} gap={12}>
          <SmartCombobox field="Requestor" storeName="clientAddress" labelField="Name" queryConditions={requestorConditions} freeText placeholder={select} />
          <SmartCombobox field="ContractId" storeName="contract" searchFields={['ContractNumber']} queryConditions={contractConditions} placeholder={select} />
          <SmartCombobox field="CollectiveContractId" storeName="collectiveContract" queryConditions={collectiveConditions} placeholder={select} />
          <DatePicker field="PriceListDate" />
          <TextInput field="YourReference" maxLength={50} />
          <SmartCombobox field="InterventionReason" storeName="interventionReason" freeText placeholder={select} />
          <Checkbox field="Urgent" />
          <Checkbox field="OncallDuty" />
          <SmartCombobox
            field="InterventionTypeId"
            storeName="interventionType"
            span={2}
            queryConditions={typeConditions}
            placeholder={select}
            renderOption={(item) => <InterventionTypeOption type={item as EntityRecord} />}
          />
          <div className="flex flex-col gap-1">
            <Checkbox field="MaintenanceVisit" inputSize="xs" />
            <Checkbox field="UnderContract" inputSize="xs" />
          </div>
          <NumberInput field="PassageNumber" />
        </AutoFormGrid>
        <TextArea field="AppointmentComment" rows={3} />
      </div>
    </FormSection>
  );
}

/** An intervention type's colour dot and label. */
export function InterventionTypeOption({ type }: { type: EntityRecord }) {
  const color = typeof type.Color === 'number' ? `#${(type.Color & 0xffffff).toString(16).padStart(6, '0')}` : '#ccc';
  return (
    <span className="flex items-center gap-2">
      <span className="inline-block h-3 w-3 shrink-0 rounded-full" style={{ background: color }} />
      {String(type.Label ?? '')}
    </span>
  );
}

/** The support technicians: the appointment's rows kept, the main technician never offered. */
function SupportTechniciansSelect({ appointmentId, appointment, excluded }: { appointmentId: string; appointment: EntityRecord; excluded: ReadonlySet<string> }) {
  const { t } = useTranslation('appointmentSheet');
  const form = useFormContext();
  const main = textOf(appointment.TechnicianId);
  const access = useFieldAccess('appointment', 'TechnicianId', appointmentId, form?.isReadOnly ?? false, form?.surfaceReasonKey);
  const rows = getStoreByName('interventionSupportTechnician');
  const values = useStoreSelector(
    rows,
    (store) => {
      const out: string[] = [];
      for (const [id, row] of store.itemsCache) if (row.AppointmentId === appointmentId && !store.isItemDeleted(id) && textOf(row.TechnicianId)) out.push(String(row.TechnicianId));
      return out.join(',');
    },
    (a, b) => a === b,
    '',
  );
  const chosen = useMemo(() => (values === '' ? [] : values.split(',')), [values]);
  const run = (command: string, technicianId: string) => {
    const current = getStoreByName('appointment')!.getById(appointmentId);
    if (current) getStoreByName('appointment')!.run((endpoint) => coreOps.executeCommandRule(endpoint, current, command, { technicianId }));
  };
  // A main technician who is also a support technician stops being one.
  useEffect(() => {
    if (main && chosen.includes(main)) run('appointment-remove-support-technician', main);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [main, values]);
  const conditions = useMemo(() => (main ? [rule('Id', `!${main}`)] : []), [main]);
  const readOnly = access.level !== AccessLevel.Modify;
  return (
    <TechnicianCombobox
      label={t('team.supportTechnicians')}
      multiSelect
      values={chosen}
      extraConditions={conditions}
      readOnly={readOnly}
      readOnlyReason={readOnly ? translateAccessReason(access.reasonKey) : undefined}
      renderOption={(item) => <TechnicianOption technician={item as EntityRecord} excluded={excluded} />}
      onValuesChange={(next) => {
        const wanted = next.map(String).filter((v) => v !== '' && v !== main);
        for (const id of chosen) if (!wanted.includes(id)) run('appointment-remove-support-technician', id);
        for (const id of wanted) if (!chosen.includes(id)) run('appointment-add-support-technician', id);
      }}
    />
  );
}

/** A technician's name, struck through in the error colour when excluded from the appointment. */
function TechnicianOption({ technician, excluded }: { technician: EntityRecord; excluded: ReadonlySet<string> }) {
  const out = excluded.has(String(technician.Id));
  return (
    <span className={out ? 'text-error line-through' : ''} data-excluded-technician={out || undefined}>
      {String(technician.Name ?? technician.Label ?? '')}
    </span>
  );
}

/** The technicians excluded from this appointment by its type, its site's area or its device's category. */
function useExcludedTechnicians(appointment: EntityRecord): ReadonlySet<string> {
  const { siteId } = useAppointmentSite(appointment);
  const site = useStoreItem(getStoreByName('site'), siteId);
  const address = useStoreItem(getStoreByName('address'), textOf(site?.AddressId));
  const exclusions = useStoreVersion(getStoreByName('technicianExclusion'));
  const area = textOf(address?.GeographicalAreaId);
  return useMemo(() => {
    try {
      return new Set(coreOps.getExcludedTechnicians(appointment, area).map(String));
    } catch {
      return new Set<string>();
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [appointment.InterventionTypeId, appointment.DeviceId, area, exclusions]);
}

function AppointmentTeamSection({ appointmentId, appointment }: { appointmentId: string; appointment: EntityRecord }) {
  const { t } = useTranslation('appointmentSheet');
  const excluded = useExcludedTechnicians(appointment);
  return (
    <FormSection title={t('sections.team')} icon={<Users />}>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-2" data-appointment-team>
        <TechnicianCombobox field="TechnicianId" placeholder={t('team.technicianPlaceholder')} renderOption={(item) => <TechnicianOption technician={item as EntityRecord} excluded={excluded} />} />
        <SupportTechniciansSelect appointmentId={appointmentId} appointment={appointment} excluded={excluded} />
        <SmartCombobox field="VehicleId" storeName="vehicle" placeholder={t('placeholders.select')} />
        <div className="flex items-end gap-4">
          <Checkbox field="WorkOrderOnApp" />
          <Checkbox field="HandledByAllSupportTechnician" />
        </div>
      </div>
    </FormSection>
  );
}

function AppointmentPlanificationSection({ appointment }: { appointment: EntityRecord }) {
  const { t } = useTranslation('appointmentSheet');
  const form = useFormContext();
  const hasId = textOf(appointment.Id) !== null;
  const actions =
    form?.isReadOnly || !hasId
      ? []
      : [
          {
            icon: <CalendarSearch />,
            title: t('planning.searchSlot'),
            onClick: () => {
              const handler = listActionHandlers.get('appointment', 'searchSlot');
              const current = getStoreByName('appointment')!.getById(String(appointment.Id));
              if (handler && current) void handler([current], { filterTree: null });
              else notify.info(t('planning.searchSlotUnavailable'));
            },
          },
        ];
  return (
    <FormSection title={t('sections.planning')} icon={<CalendarSearch />} actions={actions}>
      <AutoFormGrid minItemWidth={110} maxColumns={6} gap={12}>
        <DatePicker field="StartDatetime" withTime span={2} />
        <DatePicker field="EndDatetime" withTime span={2} />
        <TextInput field="Duration" type="time" />
        <SmartCombobox field="TimeSlotId" storeName="timeSlot" placeholder={t('placeholders.select')} />
        <DatePicker field="Deadline" span={2} />
        <Checkbox field="Fixed" />
        <Checkbox field="Confirmed" />
      </AutoFormGrid>
    </FormSection>
  );
}

/** "Général": the client, the identification with the payers, the intervention, the team and the schedule. */
export function AppointmentGeneralTab({ appointmentId }: { appointmentId: string }) {
  const appointment = useAppointment(appointmentId);
  return (
    <div className="p-3" data-appointment-general>
      <SectionGrid columns={2} gap={12}>
        <AppointmentClientSection appointment={appointment} />
        <AppointmentIdentificationSection appointmentId={appointmentId} appointment={appointment} />
        <AppointmentInterventionSection appointment={appointment} />
        <AppointmentTeamSection appointmentId={appointmentId} appointment={appointment} />
        <AppointmentPlanificationSection appointment={appointment} />
      </SectionGrid>
    </div>
  );
}
