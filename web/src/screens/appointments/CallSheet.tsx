import { CalendarPlus, ClipboardList, MessageSquare, MessageSquareReply, Phone } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { localDateOf } from '../../kit/dates/localDateOf';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { Checkbox } from '../../kit/fields/Checkbox';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { AgencyCombobox } from '../../kit/search/AgencyCombobox';
import { clientDisplayName } from '../../kit/search/clientDisplayName';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SiteClientInfoPanel } from '../../modules/clientPanels/components/SiteClientInfoPanel';
import { UserStampBadge } from '../../modules/users/components/UserStampBadge';
import { createAppointmentFromCall } from './createAppointmentFromCall';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);

function CallSections({ call }: { call: EntityRecord }) {
  const { t } = useTranslation('callSheet');
  const select = t('placeholders.select');
  const supplier = textOf(call.ArticleSupplierId) !== null;
  const siteClient = textOf(call.SiteClientId);
  return (
    <div className="grid grid-cols-1 gap-3 p-3 lg:grid-cols-2" data-call-sheet>
      <div className="lg:row-span-2" data-call-client>
        {supplier ? (
          <FormSection title={t('sections.client')}>
            <p className="text-sm text-base-content/70" data-supplier-mode>{t('client.supplierMode')}</p>
          </FormSection>
        ) : (
          <SiteClientInfoPanel siteClientField="SiteClientId" siteClientId={siteClient} title={t('sections.client')} />
        )}
      </div>
      <FormSection title={t('sections.information')} icon={<Phone />}>
        <AutoFormGrid minItemWidth={160} maxColumns={2} gap={12}>
          <DatePicker field="CallDateTime" withTime />
          <AgencyCombobox field="AgencyId" placeholder={select} />
          <SmartCombobox field="CallTypeId" storeName="callType" placeholder={select} />
          <TextInput field="Contact" />
          {!siteClient && <SmartCombobox field="ArticleSupplierId" storeName="articleSupplier" labelField="Name" span={2} placeholder={select} />}
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.processing')} icon={<ClipboardList />}>
        <AutoFormGrid minItemWidth={160} maxColumns={2} gap={12}>
          <TechnicianCombobox field="TechnicianId" placeholder={select} />
          <SmartCombobox field="SalespersonId" storeName="salesperson" placeholder={select} />
          <SmartCombobox field="CallStateId" storeName="callState" placeholder={select} />
          <TextInput field="Duration" placeholder="HH:mm" />
          <Checkbox field="Processed" />
          <DatePicker field="ProcessedDateTime" withTime />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('sections.object')} icon={<MessageSquare />}>
        <TextArea field="Object" rows={7} />
      </FormSection>
      <FormSection title={t('sections.answer')} icon={<MessageSquareReply />}>
        <TextArea field="Answer" rows={7} />
      </FormSection>
    </div>
  );
}

/** The sheet of one call: from whom, how it was handled, what was asked and answered; it becomes an appointment with one click. */
export function CallSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('callSheet');
  const labelOf = useFieldLabeler('call');
  const sheet = useSheet({ endpoint: 'call', id: entityId });
  const call = sheet.item;
  const link = useStoreItem(getStoreByName('siteClient'), textOf(call.SiteClientId));
  const supplier = useStoreItem(getStoreByName('articleSupplier'), textOf(call.ArticleSupplierId));
  const state = useStoreItem(getStoreByName('callState'), textOf(call.CallStateId));
  const clientId = textOf(link?.ClientId);
  const date = localDateOf(textOf(call.CallDateTime)?.slice(0, 10));
  const hasId = textOf(call.Id) !== null;
  const badges = useMemo<SheetBadge[]>(() => {
    const out: SheetBadge[] = [call.Processed === true ? { variant: 'success', text: t('badges.processed') } : { variant: 'warning', text: t('badges.notProcessed') }];
    if (textOf(state?.Label)) out.push({ variant: 'secondary', text: String(state!.Label) });
    const creator = textOf(call.CallCreatorUserId);
    if (creator) out.push({ variant: 'neutral', content: <UserStampBadge label={labelOf('CallCreatorUserId')} userId={creator} date={textOf(call.CreationHour)?.slice(0, 10) ?? null} /> });
    return out;
  }, [call, state, t, labelOf]);
  const actions = useMemo<BannerActionButton[]>(
    () =>
      hasId
        ? [
            {
              id: 'createAppointment',
              icon: CalendarPlus,
              title: t('actions.createAppointment'),
              onClick: () => {
                const current = getStoreByName('call')!.getById(entityId);
                if (current) void createAppointmentFromCall(current);
              },
            },
          ]
        : [],
    [entityId, hasId, t],
  );
  const client = useStoreItem(getStoreByName('client'), clientId);
  useStoreVersion(getStoreByName('legalEntity'));
  useStoreVersion(getStoreByName('physicalEntity'));
  const clientName = client ? clientDisplayName(client) : null;
  const title = (clientName && clientName !== '—' ? clientName : null) ?? textOf(supplier?.Name) ?? t('title.new');
  return (
    <EntitySheet
      endpoint="call"
      entityId={entityId}
      entityType={t('title.entityType')}
      title={title}
      subtitle={date ? formatDateFr(date) : undefined}
      badges={badges}
      customActions={actions}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <FormProvider storeName="call" itemId={entityId}>
        <CallSections call={call} />
      </FormProvider>
    </EntitySheet>
  );
}
