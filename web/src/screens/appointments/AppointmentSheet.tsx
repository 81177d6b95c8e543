import { ClipboardCheck, Info, MessageSquareText } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreSelector } from '../../data/hooks/useStoreSelector';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { formatDateFr } from '../../kit/dates/formatDateFr';
import { localDateOf } from '../../kit/dates/localDateOf';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { useLineFocusStore } from '../../modules/reports/state/useLineFocusStore';
import { UserStampBadge } from '../../modules/users/components/UserStampBadge';
import { AppointmentChecksTab } from './AppointmentChecksTab';
import { AppointmentDrawerHandle } from './AppointmentDrawerHandle';
import { AppointmentFeedbackTab } from './AppointmentFeedbackTab';
import { AppointmentGeneralTab } from './AppointmentGeneralTab';
import { AppointmentLinesDrawer } from './AppointmentLinesDrawer';
import { APPOINTMENT_BANNER_ACTIONS, runAppointmentBannerAction } from './appointmentBannerActions';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);

/** The user stamps of the banner: the user field and the date it stamps. */
const STAMPS = [
  ['CreatorUserId', 'InputDatetime'],
  ['ModifierUserId', 'ModificationDate'],
  ['ValidatingUserId', 'ValidatedDate'],
  ['PrinterUserId', 'PrintedDate'],
  ['SenderUserId', 'SendDate'],
  ['ArchiverUserId', 'ArchivedDate'],
] as const;

/** The status badges, in the banner's order: always "En chantier", then each flag that is set. */
const FLAG_BADGES = [
  ['Validated', 'banner.validated', 'success'],
  ['Paid', 'banner.paid', 'success'],
  ['Urgent', 'banner.urgent', 'error'],
  ['NotCompleted', 'banner.notCompleted', 'warning'],
  ['Archived', 'banner.archived', 'secondary'],
] as const;

/** The tick of the latest live-preview request to focus a line of this appointment. */
function useFocusLineTick(entityId: string): number | undefined {
  return useLineFocusStore((s) => (s.request && s.request.entityType === 'appointment' && s.request.entityId === entityId ? s.request.tick : undefined));
}

/** Whether the appointment has an answered check (not marked for deletion, a value that is not blank). */
function useHasAnsweredCheck(appointmentId: string): boolean {
  return useStoreSelector(
    getStoreByName('check'),
    (store) => {
      for (const [id, check] of store.itemsCache)
        if (check.AppointmentId === appointmentId && !store.isItemDeleted(id) && textOf(check.Value) !== null) return true;
      return false;
    },
    (a, b) => a === b,
    false,
  );
}

/**
 * The sheet of one appointment: who and where, the intervention, the team and the schedule in
 * "Général", the technician's report and the invoicing in "Retour intervention", the checks,
 * and the lines with their payers in the bottom drawer.
 */
export function AppointmentSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('appointmentSheet');
  const labelOf = useFieldLabeler('appointment');
  const sheet = useSheet({ endpoint: 'appointment', id: entityId });
  const appointment = sheet.item;
  const number = textOf(appointment.AppointmentNumber);
  const start = localDateOf(textOf(appointment.StartDatetime)?.slice(0, 10));
  const openTick = useFocusLineTick(entityId);
  const hasId = textOf(appointment.Id) !== null;
  const answered = useHasAnsweredCheck(entityId);

  const badges = useMemo<SheetBadge[]>(() => {
    const out: SheetBadge[] = [{ variant: 'warning', text: t('banner.wip') }];
    for (const [field, key, variant] of FLAG_BADGES) if (appointment[field] === true) out.push({ variant, text: t(key) });
    // A record never saved has no stamp yet: the server stamps it when it is saved.
    if (getStoreByName('appointment')!.isItemCreated(entityId)) return out;
    for (const [user, date] of STAMPS) {
      const id = textOf(appointment[user]);
      if (id) out.push({ variant: 'neutral', content: <UserStampBadge label={labelOf(date)} userId={id} date={textOf(appointment[date])?.slice(0, 10) ?? null} /> });
    }
    return out;
  }, [appointment, t, labelOf, entityId]);

  const actions = useMemo<BannerActionButton[]>(
    () =>
      APPOINTMENT_BANNER_ACTIONS.map((action) => ({
        id: action.id,
        icon: action.icon,
        title: t(action.key),
        onClick: () => {
          // Each action reads the appointment as the store holds it when clicked.
          const current = getStoreByName('appointment')!.getById(entityId);
          if (current) void runAppointmentBannerAction(action.id, current);
        },
      })),
    [entityId, t],
  );

  const tabs = useMemo<SheetTabDef[]>(
    () => [
      {
        id: 'general',
        label: t('tabs.general'),
        icon: Info,
        render: () => (
          <FormProvider storeName="appointment" itemId={entityId}>
            <AppointmentGeneralTab appointmentId={entityId} />
          </FormProvider>
        ),
      },
      {
        id: 'retour',
        label: t('tabs.feedback'),
        icon: MessageSquareText,
        layout: 'scroll',
        render: () => (
          <FormProvider storeName="appointment" itemId={entityId}>
            <AppointmentFeedbackTab appointmentId={entityId} />
          </FormProvider>
        ),
      },
      {
        id: 'controles',
        label: t('tabs.checks'),
        icon: answered ? CheckedIcon : ClipboardCheck,
        layout: 'scroll',
        keepMounted: true,
        render: () => (hasId ? <AppointmentChecksTab entityId={entityId} /> : null),
      },
    ],
    [entityId, t, hasId, answered],
  );

  return (
    <EntitySheet
      endpoint="appointment"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={number ?? t('banner.newAppointment')}
      subtitle={start ? formatDateFr(start) : t('banner.notScheduled')}
      badges={badges}
      customActions={actions}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
      tabs={tabs}
      defaultTab="general"
      bottomDrawer={{
        closedHeight: 60,
        defaultHeight: 500,
        openTick,
        renderHandle: (handle) => <AppointmentDrawerHandle appointment={appointment} handle={handle} />,
        children: (
          <FormProvider storeName="appointment" itemId={entityId}>
            <AppointmentLinesDrawer appointmentId={entityId} />
          </FormProvider>
        ),
      }}
    />
  );
}

/** The checks tab's icon once an answer exists: the same mark in the success colour. */
function CheckedIcon({ size, className = '' }: { size?: number | string; className?: string }) {
  return <ClipboardCheck size={size} className={`text-success ${className}`} data-checks-answered />;
}
