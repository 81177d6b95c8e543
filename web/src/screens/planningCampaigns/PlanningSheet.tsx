// A planning campaign: what it selects and how it plans, while it is new; once generated it
// is read-only, can only be cancelled, and lists the appointments it made.
import { Ban, CalendarCheck, CalendarRange, Play } from 'lucide-react';
import { useEffect, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { textOf } from '../technicians/textOf';
import { cancelPlanning, generatePlanning } from './planningActions';
import { PlanningAppointmentsTab } from './PlanningAppointmentsTab';
import { PlanningCapacitySection } from './PlanningCapacitySection';
import { PlanningCriteriaSection } from './PlanningCriteriaSection';
import { newPlanningFields } from './planningDefaults';
import { PlanningGenerationSection } from './PlanningGenerationSection';
import { PlanningParametersSection } from './PlanningParametersSection';
import { usePlanningLinks } from './usePlanningLinks';
import { formatInterfaceDate } from '../../kit/dates/formatInterfaceDate';

export const CANCELLED_STATE = 'Annulée';

function PlanningInformation({ planningId }: { planningId: string }) {
  const links = usePlanningLinks(planningId);
  return (
    <FormProvider storeName="planning" itemId={planningId}>
      <div className="p-4" data-planning-information>
        <SectionGrid columns={6} spans={[3, 3, 3, 3]} gap={16}>
          <PlanningCriteriaSection links={links} />
          <PlanningParametersSection links={links} />
          <PlanningCapacitySection />
          <PlanningGenerationSection />
        </SectionGrid>
      </div>
    </FormProvider>
  );
}

function useUserBadge(labelField: string, userField: string, dateField: string, record: Record<string, unknown>, label: (f: string) => string): SheetBadge | null {
  const user = useStoreItem(getStoreByName('user'), textOf(record[userField]) || null);
  if (!textOf(record[userField])) return null;
  const name = textOf(user?.UserName) || textOf(user?.Username) || textOf(user?.Name) || textOf(record[userField]);
  const date = textOf(record[dateField]);
  const shown = formatInterfaceDate(date);
  return { variant: 'neutral', text: `${label(labelField)} : ${name}${shown ? ` · ${shown}` : ''}` };
}

export function PlanningSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('planningSheet');
  const label = useFieldLabeler('planning');
  const store = getStoreByName('planning')!;
  const sheet = useSheet({ endpoint: 'planning', id: entityId });
  const record = sheet.item;
  const isNew = !!entityId && store.isItemCreated(entityId);
  // A new campaign starts from the user's last choices.
  useEffect(() => {
    if (!isNew) return;
    const current = store.getById(entityId);
    if (current && !textOf(current.SortOrderPlanning)) store.updateItemLocally(entityId, newPlanningFields());
  }, [isNew, entityId, store]);
  const agency = useStoreItem(getStoreByName('agency'), textOf(record.AgencyId) || null);
  const type = textOf(record.Type);
  const start = textOf(record.StartDateSelection);
  const title = type ? t(`types.${type}`) : formatInterfaceDate(start) || t('banner.new');
  const generated = typeof record.GeneratedAppointmentsCount === 'number' ? record.GeneratedAppointmentsCount : 0;
  const creator = useUserBadge('CreatorUserId', 'CreatorUserId', 'CreationDate', record, label);
  const modifier = useUserBadge('ModifierUserId', 'ModifierUserId', 'LastModifiedDate', record, label);
  const state = textOf(record.PlanningState);
  const badges: SheetBadge[] = [
    ...(state ? [{ variant: state === CANCELLED_STATE ? ('error' as const) : ('success' as const), text: state }] : []),
    ...(generated > 0 ? [{ variant: 'info' as const, text: t('banner.generatedCount', { count: generated }) }] : []),
    ...(creator ? [creator] : []),
    ...(modifier ? [modifier] : []),
  ];
  const customActions = isNew
    ? [{ id: 'generateAppointments', icon: Play, label: t('actions.generate'), title: t('actions.generate'), onClick: () => void generatePlanning(store.getById(entityId)) }]
    : [{ id: 'cancel', icon: Ban, label: t('actions.cancel'), title: t('actions.cancel'), onClick: () => void cancelPlanning(store.getById(entityId)) }];
  const tabs = useMemo<SheetTabDef[]>(
    () => [
      { id: 'information', label: t('tabs.information'), icon: CalendarRange, layout: 'scroll', render: () => <PlanningInformation planningId={entityId} /> },
      ...(isNew
        ? []
        : [{ id: 'appointments', label: t('tabs.appointments'), icon: CalendarCheck, layout: 'fill' as const, keepMounted: true, render: () => <PlanningAppointmentsTab planningId={entityId} /> }]),
    ],
    [t, entityId, isNew],
  );
  return (
    <EntitySheet
      endpoint="planning"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={title}
      subtitle={textOf(agency?.Name) || undefined}
      badges={badges}
      standardActions={['preview', 'revert']}
      customActions={customActions}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
      tabs={tabs}
      defaultTab="information"
    />
  );
}
