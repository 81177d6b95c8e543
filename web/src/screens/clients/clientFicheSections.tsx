// The sections of the client sheet's "fiche" tab: identity (a physical or a legal person),
// contact, sales, follow-up and status. Each reads the client from the form around it.
import { BadgeCheck, CalendarClock, Contact, IdCard, Store } from 'lucide-react';
import { memo, useEffect, useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { MailInput } from '../../kit/fields/MailInput';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFormContext } from '../../kit/form/useFormContext';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { PhoneInput } from '../../kit/phone/PhoneInput';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { CIVILITY_OPTIONS } from './clientOptions';
import { ReceptionOptions } from './ReceptionOptions';
import * as coreOps from '../../modules/clientPanels/coreOps';

const icon = (Icon: typeof Contact) => <Icon className="size-4" aria-hidden />;
const idText = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

/** The client record of the form around the caller. */
export function useFormClient(): { id: string; client: EntityRecord | null } {
  const form = useFormContext();
  const id = form?.itemId ?? '';
  return { id, client: useStoreItem(getStoreByName('client'), id || null) };
}

type Personality = 'physical' | 'legal';

/**
 * Switches the client to the other kind of person. The person records the client had when it
 * was last clean are remembered, so switching back during one edit restores the same record
 * (no new one, no deletion); a record created by an earlier switch is dropped, not deleted.
 */
function switchPersonality(clientId: string, client: EntityRecord, target: Personality, remembered: { physical: string | null; legal: string | null }) {
  const plan = coreOps.clientPersonalityChangePlan(client, target, remembered.physical ?? '', remembered.legal ?? '');
  if (!plan.changed) return;
  for (const r of plan.release) {
    const store = getStoreByName(r.endpoint)!;
    if (store.isItemCreated(r.id)) store.revertCreate(r.id);
    else store.markForDeletion(r.id);
  }
  const people = getStoreByName(plan.endpoint)!;
  let personId = plan.restore;
  if (personId && people.getById(personId)) {
    if (people.isItemDeleted(personId)) people.unmarkForDeletion(personId);
  } else {
    personId = people.createItemLocally({});
  }
  getStoreByName('client')!.updateItemLocally(clientId, { PhysicalEntityId: null, LegalEntityId: null, [plan.field]: personId });
}

export const ClientInfoSection = memo(function ClientInfoSection() {
  const { t } = useTranslation('clientSheet');
  const { id, client } = useFormClient();
  const clients = getStoreByName('client')!;
  const physicalId = idText(client?.PhysicalEntityId);
  const legalId = idText(client?.LegalEntityId);
  const current: Personality | null = physicalId ? 'physical' : legalId ? 'legal' : null;
  const remembered = useRef<{ physical: string | null; legal: string | null }>({ physical: physicalId, legal: legalId });
  useEffect(() => {
    if (id && !clients.isDirty(id) && !clients.isItemCreated(id)) remembered.current = { physical: physicalId, legal: legalId };
  }, [clients, id, client, physicalId, legalId]);
  // Named again when the language changes ("Physical Entity" stayed in a Spanish interface).
  const options = useMemo<DropdownOption[]>(
    () => [
      { value: 'physical', label: t('entities:physicalEntity._label') },
      { value: 'legal', label: t('entities:legalEntity._label') },
    ],
    [t],
  );
  const readOnly = useSheetReadOnly();
  return (
    <FormSection title={t('sections.identity')} icon={icon(IdCard)} variant="primary">
      <AutoFormGrid minItemWidth={150} maxColumns={3} gap={12}>
        <TextInput field="Reference" uppercase maxLength={10} />
        <AgencyCombobox field="AgencyId" />
        <SmartCombobox
          label={t('identity.legalPersonality')}
          options={options}
          value={current}
          allowClear={false}
          readOnly={readOnly}
          onChange={(v) => {
            if (client && (v === 'physical' || v === 'legal') && v !== current) switchPersonality(id, client, v, remembered.current);
          }}
        />
        {physicalId && (
          <FormProvider storeName="physicalEntity" itemId={physicalId}>
            <SmartCombobox field="Civility" options={CIVILITY_OPTIONS} />
            <TextInput field="LastName" />
            <TextInput field="FirstName" />
          </FormProvider>
        )}
        {legalId && (
          <FormProvider storeName="legalEntity" itemId={legalId}>
            <TextInput field="Name" span={2} />
            <TextInput field="LegalForm" />
            <TextInput field="Siret" />
            <TextInput field="VatNumber" />
            <DatePicker field="ReducedVatDate" />
          </FormProvider>
        )}
      </AutoFormGrid>
    </FormSection>
  );
});

const CLIENT_MAIL_OPTIONS = ['NoMail', 'NoDocumentInMail'] as const;

export const ClientContactSection = memo(function ClientContactSection() {
  const { t } = useTranslation('clientSheet');
  return (
    <FormSection title={t('sections.contact')} icon={icon(Contact)} variant="info">
      {/* Room for a phone number's national form beside its country and call buttons. */}
      <AutoFormGrid minItemWidth={200} maxColumns={3} gap={12}>
        <MailInput field="Email" actionButton popoverContent={<ReceptionOptions field="ReceptionEmailType" t={t} options={CLIENT_MAIL_OPTIONS} />} />
        <PhoneInput field="MobilePhone" actionButton />
        <PhoneInput field="SecondMobilePhone" actionButton />
        <PhoneInput field="HomePhone" actionButton />
        <PhoneInput field="OfficePhone" actionButton />
        <PhoneInput field="Fax" />
      </AutoFormGrid>
    </FormSection>
  );
});

export const ClientCommercialSection = memo(function ClientCommercialSection() {
  const { t } = useTranslation('clientSheet');
  return (
    <FormSection title={t('sections.commercial')} icon={icon(Store)} variant="accent">
      <AutoFormGrid minItemWidth={120} maxColumns={2} gap={12}>
        <SmartCombobox field="ClientTypeId" storeName="clientType" />
        <SmartCombobox field="ClientOriginId" storeName="clientOrigin" />
        <SmartCombobox field="AnalyticId" storeName="analytic" />
        <SmartCombobox field="SalespersonId" storeName="salesperson" />
      </AutoFormGrid>
    </FormSection>
  );
});

export const ClientTrackingSection = memo(function ClientTrackingSection() {
  const { t } = useTranslation('clientSheet');
  return (
    <FormSection title={t('sections.tracking')} icon={icon(CalendarClock)} variant="secondary">
      <AutoFormGrid minItemWidth={120} maxColumns={2} gap={12}>
        <DatePicker field="LastInterventionDate" />
        <DatePicker field="LastMaintenance" />
        <DatePicker field="NextMaintenance" />
      </AutoFormGrid>
    </FormSection>
  );
});

export const ClientStatusSection = memo(function ClientStatusSection() {
  const { t } = useTranslation('clientSheet');
  return (
    <FormSection title={t('sections.status')} icon={icon(BadgeCheck)} variant="warning" className="h-full">
      <AutoFormGrid minItemWidth={120} maxColumns={2} gap={12}>
        <Checkbox field="IsProspect" />
        <Checkbox field="ToNotRemind" />
        <Checkbox field="BlockInput" />
        <Checkbox field="RequiresFollowUp" />
      </AutoFormGrid>
    </FormSection>
  );
});
