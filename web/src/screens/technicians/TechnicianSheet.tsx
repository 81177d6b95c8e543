import { Award, BadgeEuro, CalendarX, Contact, IdCard, Info, Map as MapIcon, MessageSquareText, Percent, Send, ShieldCheck, Smartphone, Truck } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { MailInput } from '../../kit/fields/MailInput';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { PhoneInput } from '../../kit/phone/PhoneInput';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { SiteAddressAccessSection } from '../../modules/sites/components/SiteAddressAccessSection';
import { FieldsSection } from '../FieldsSection';
import { useAddressPlace } from './SalespersonSheet';
import { createTechnicianUnavailabilities, sendAppParameters } from './technicianActions';
import { TechnicianChildTable } from './TechnicianChildTable';
import { textOf } from './textOf';

function TechnicianInformation({ technicianId }: { technicianId: string }) {
  const { t } = useTranslation('technicianSheet');
  const record = useStoreItem(getStoreByName('technician')!, technicianId);
  const addressId = textOf(record?.AddressId) || null;
  return (
    <FormProvider storeName="technician" itemId={technicianId}>
      <div className="p-4" data-technician-information>
        <SectionGrid columns={6} spans={[3, 3, 3, 3, 3, 3, 6]} gap={16}>
          <FieldsSection title={t('sections.identity')} icon={IdCard} variant="primary">
            <TextInput field="Name" span={2} />
            <TextInput field="WorkOrderCode" />
            <NumberInput field="DisplayOrder" />
            <Checkbox field="AutomaticArchiving" />
            <Checkbox field="Obsolete" />
          </FieldsSection>
          <FieldsSection title={t('sections.assignments')} icon={Truck} variant="secondary">
            <AgencyCombobox field="AgencyId" />
            <SmartCombobox field="TechnicianGroupId" storeName="technicianGroup" />
            <SmartCombobox field="VehicleId" storeName="vehicle" />
            <SmartCombobox field="MeasurementDeviceId" storeName="measurementDevice" />
            <SmartCombobox field="DetectorId" storeName="detector" />
          </FieldsSection>
          <FieldsSection title={t('sections.contact')} icon={Contact} variant="info">
            <PhoneInput field="Phone" />
            <PhoneInput field="MobilePhone" />
            <PhoneInput field="WorkMobilePhone" />
            <MailInput field="Email" />
          </FieldsSection>
          <FieldsSection title={t('sections.mobileApp')} icon={Smartphone} variant="accent">
            <TextInput field="AppUsername" />
            <NumberInput field="AppointmentVisibleDay" />
            <NumberInput field="InterventionPictureNumber" />
          </FieldsSection>
          <FieldsSection title={t('sections.hourlyCosts')} icon={BadgeEuro} variant="warning" minItemWidth={160} columns={3}>
            <NumberInput field="HourlyCost" suffix="€" />
            <NumberInput field="OvertimeHourlyCost" suffix="€" />
            <NumberInput field="AbsenceHourlyCost" suffix="€" />
          </FieldsSection>
          <FormSection title={t('sections.comment')} icon={<MessageSquareText className="size-4" aria-hidden />} variant="neutral">
            <TextArea field="Comment" rows={6} />
          </FormSection>
          <SiteAddressAccessSection
            addressId={addressId}
            onAddressIdChange={(next) => {
              if (next !== addressId) getStoreByName('technician')?.updateItemLocally(technicianId, { AddressId: next });
            }}
          />
        </SectionGrid>
      </div>
    </FormProvider>
  );
}

/** The subtitle: agency and group joined by " · ", else the address's city and postcode. */
function useTechnicianSubtitle(record: Record<string, unknown>): string {
  const agency = useStoreItem(getStoreByName('agency'), textOf(record.AgencyId) || null);
  const group = useStoreItem(getStoreByName('technicianGroup'), textOf(record.TechnicianGroupId) || null);
  const place = useAddressPlace(textOf(record.AddressId) || null);
  const parts = [textOf(agency?.Name), textOf(group?.Label)].filter((s) => s !== '');
  return parts.length > 0 ? parts.join(' · ') : place;
}

/** A technician: identity, assignments, contact and costs, with its areas, certificates, commissions and rights. */
export function TechnicianSheet({ entityId, initialTab = 'information' }: { entityId: string; initialTab?: string }) {
  const { t } = useTranslation('technicianSheet');
  const label = useFieldLabeler('technician');
  const store = getStoreByName('technician')!;
  const sheet = useSheet({ endpoint: 'technician', id: entityId });
  const subtitle = useTechnicianSubtitle(sheet.item);
  const saved = !!entityId && !store.isItemCreated(entityId);
  const tabs = useMemo<SheetTabDef[]>(() => {
    const child = (id: string, icon: SheetTabDef['icon'], entity: Parameters<typeof TechnicianChildTable>[0]['entity'], more: Partial<Parameters<typeof TechnicianChildTable>[0]> = {}): SheetTabDef => ({
      id,
      label: t(`tabs.${id}`),
      icon,
      layout: 'fill',
      keepMounted: true,
      render: () => (entityId ? <TechnicianChildTable entity={entity} technicianId={entityId} title={t(`tabs.${id}`)} {...more} /> : null),
    });
    return [
      { id: 'information', label: t('tabs.information'), icon: Info, layout: 'scroll', keepMounted: true, render: () => <TechnicianInformation technicianId={entityId} /> },
      child('areas', MapIcon, 'technicianArea', { defaults: { Main: false } }),
      child('certificates', Award, 'technicianCertificate'),
      child('commissions', Percent, 'technicianCommission'),
      child('rights', ShieldCheck, 'technicianIndividualRight', { editableRows: false }),
    ];
  }, [t, entityId]);
  const badges = [
    { variant: 'warning' as const, text: t('banner.inDevelopment') },
    ...(sheet.item.Obsolete === true ? [{ variant: 'error' as const, text: label('Obsolete') }] : []),
  ];
  const record = () => store.getById(entityId);
  const customActions = saved
    ? [
        {
          id: 'createUnavailabilities',
          icon: CalendarX,
          title: t('actions.createUnavailabilities'),
          onClick: () => {
            const r = record();
            if (r) createTechnicianUnavailabilities([r]);
          },
        },
        {
          id: 'sendAppParameters',
          icon: Send,
          title: t('actions.sendAppParameters'),
          onClick: () => {
            const r = record();
            if (r) void sendAppParameters([r]);
          },
        },
      ]
    : [];
  return (
    <EntitySheet
      endpoint="technician"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={textOf(sheet.item.Name) || t('banner.new')}
      subtitle={subtitle || undefined}
      badges={badges}
      customActions={customActions}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
      tabs={tabs}
      defaultTab={initialTab}
    />
  );
}
