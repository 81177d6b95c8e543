import { useCallback, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import type { EventBadge, EventView } from '../components/renderEventContent';
import { eventViewInputs } from '../utils/eventViewInputs';
import { fieldLinesMemo, lineStoresOf } from '../utils/fieldLines';
import { planningCore, type PlanningEventData, type PlanningViewMode, type UnavailabilityEventData } from '../utils/planningCore';
import type { PlanningGeneralSettings } from '../planningViewConfig';
import type { usePlanningEvents } from './usePlanningEvents';
import type { usePlanningFieldCatalog } from './usePlanningFieldCatalog';
import type { useTravelReports } from './useTravelReports';

/** The appointment's flags shown as badges: field, symbol, tone. */
const FLAGS = [
  ['Urgent', '!', 'badge-error'],
  ['Pending', '…', 'badge-warning'],
  ['ClientAbsent', '∅', 'badge-ghost'],
  ['Validated', '✓', 'badge-success'],
] as const;

/**
 * What each event of the calendar shows (its title, lines, badges, marks and distance), and the
 * inputs of that view, by which the calendar asks again only for the views that changed.
 */
export function usePlanningEventViews({
  catalog,
  eventFields,
  planning,
  relatedVersion,
  eventsById,
  unavailabilityById,
  travel,
  selectedAppointmentId,
  layoutMode,
  viewMode,
  slotMinutes,
  appointmentsVersion,
}: {
  catalog: ReturnType<typeof usePlanningFieldCatalog>;
  eventFields: string[];
  planning: ReturnType<typeof usePlanningEvents>;
  relatedVersion: number;
  eventsById: Map<string, PlanningEventData>;
  unavailabilityById: Map<string, UnavailabilityEventData>;
  travel: ReturnType<typeof useTravelReports>;
  selectedAppointmentId: string | null;
  layoutMode: PlanningGeneralSettings['layoutMode'];
  viewMode: PlanningViewMode;
  slotMinutes: number;
  appointmentsVersion: number;
}) {
  const { t, i18n } = useTranslation('planning');
  const appointmentLabel = useFieldLabeler('appointment');
  const appointments = getStoreByName('appointment')!;
  const [fieldLines] = useState(() => fieldLinesMemo(planningCore.fieldValues));
  const lineStores = useMemo(() => (catalog ? lineStoresOf(catalog, eventFields) : []), [catalog, eventFields]);
  const lines = useMemo(
    () =>
      catalog && eventFields.length > 0
        ? fieldLines({
            appointmentIds: planning.appointmentIds,
            keys: eventFields,
            recordOf: (id) => appointments.getById(id),
            context: [catalog, i18n.language, ...lineStores.map((name) => getStoreByName(name)?.mirror.version)],
          })
        : {},
    // Not the store's version: each build of the range gives new ids (so a changed record is
    // read again), and a gesture's write holds the build, and with it the lines, for a frame.
    [catalog, eventFields, planning.appointmentIds, relatedVersion, i18n.language], // eslint-disable-line react-hooks/exhaustive-deps
  );

  // The badges' and marks' texts, looked up once per language: every event's view is asked again
  // whenever the appointments change (each drop and save), and a text lookup costs more than the rest.
  const texts = useMemo(() => {
    const flags = Object.fromEntries(FLAGS.map(([field]) => [field, appointmentLabel(field)]));
    const locks = new Map<string, string>();
    return {
      support: t('badges.support'),
      filteredArea: t('badges.filteredArea'),
      notConfirmed: t('badges.notConfirmed'),
      marks: { unsaved: t('badges.unsaved'), selected: t('badges.selected') },
      flags,
      lock: (key: string) => {
        let text = locks.get(key);
        if (text === undefined) locks.set(key, (text = i18n.t(key, { ns: 'access', defaultValue: '' })));
        return text;
      },
    };
  }, [t, appointmentLabel, i18n, i18n.language]);
  const badgesOf = useCallback(
    (e: PlanningEventData, record: EntityRecord | undefined): EventBadge[] => {
      const out: EventBadge[] = [];
      if (e.lockedReasonKey !== undefined) out.push({ key: 'lock', title: texts.lock(e.lockedReasonKey), symbol: '', icon: 'lock', tone: 'badge-neutral' });
      if (e.isSupport) out.push({ key: 'support', title: texts.support, symbol: '⧉', tone: 'badge-info' });
      if (e.isInFilteredArea) out.push({ key: 'area', title: texts.filteredArea, symbol: '◎', tone: 'badge-accent' });
      if (record?.Confirmed === false) out.push({ key: 'notConfirmed', title: texts.notConfirmed, symbol: '?', tone: 'badge-ghost' });
      for (const [field, symbol, tone] of FLAGS) if (record?.[field] === true) out.push({ key: field, title: texts.flags[field]!, symbol, tone });
      return out;
    },
    [texts],
  );

  const eventView = useCallback(
    ({ id, timeText }: { id: string; timeText: string }): EventView | undefined => {
      const u = unavailabilityById.get(id);
      if (u) return { kind: 'unavailability', title: u.reason, comment: u.comment, timeText, lines: [], badges: [], horizontal: false, selected: false, unsaved: false, deleted: false, invalid: false, travel: null, texts: { unsaved: '', selected: '' } };
      const e = eventsById.get(id);
      if (!e) return undefined;
      const record = appointments.getById(e.appointmentId);
      const deleted = appointments.isItemDeleted(e.appointmentId);
      const report = deleted ? undefined : travel[e.appointmentId];
      const isSelected = e.appointmentId === selectedAppointmentId;
      let chip = null;
      if (report && (!isSelected || report.kind === 'noGps')) {
        if (report.kind === 'travel')
          chip = { report, hue: planningCore.travelHue(report.durationMinutes), text: `${planningCore.travelDistance(report.distanceKm, i18n.language)} · ${planningCore.travelDuration(report.durationMinutes)}` };
        else if (report.kind === 'noGps') chip = { report, hue: null, text: t('distances.noGps') };
        else chip = { report, hue: null, text: t('distances.tooFar', { km: report.rangeKm }) };
      }
      return {
        kind: 'appointment',
        title: e.title,
        timeText,
        lines: (lines[e.appointmentId] ?? []).filter((l) => l !== ''),
        badges: badgesOf(e, record),
        horizontal: layoutMode === 'horizontal' && viewMode === 'resourceDay',
        compact: !(layoutMode === 'horizontal' && viewMode === 'resourceDay') && spanMinutes(e.start, e.end) <= slotMinutes * 1.5,
        selected: isSelected,
        unsaved: appointments.isItemModified(e.appointmentId) && !planning.autoSavingIds.has(e.appointmentId) && !deleted,
        deleted,
        invalid: e.isInvalid,
        travel: chip,
        texts: texts.marks,
      };
    },
    // The store's version too: its records' flags and marks are read here.
    [eventsById, unavailabilityById, appointments, travel, selectedAppointmentId, lines, badgesOf, texts, layoutMode, viewMode, planning.autoSavingIds, slotMinutes, t, i18n, appointmentsVersion], // eslint-disable-line react-hooks/exhaustive-deps
  );

  // Everything eventView reads, per event: the event, its record and marks, its lines and distance,
  // and what is the same for all events. After a drop or a save, only the events whose inputs
  // changed are asked for their view again (a hundred are drawn; one changed).
  const viewContext = useMemo(
    () => [texts, badgesOf, layoutMode, viewMode, slotMinutes, t, i18n.language],
    [texts, badgesOf, layoutMode, viewMode, slotMinutes, t, i18n.language],
  );
  const viewInputs = useCallback(
    (id: string): readonly unknown[] => {
      const u = unavailabilityById.get(id);
      if (u) return eventViewInputs(viewContext, u);
      const e = eventsById.get(id);
      if (!e) return [viewContext, id];
      const a = e.appointmentId;
      const report = travel[a];
      return eventViewInputs(
        viewContext,
        e,
        appointments.getById(a),
        appointments.isItemDeleted(a),
        appointments.isItemModified(a),
        planning.autoSavingIds.has(a),
        a === selectedAppointmentId,
        report === undefined ? undefined : JSON.stringify(report),
        lines[a],
      );
    },
    [viewContext, unavailabilityById, eventsById, travel, appointments, planning.autoSavingIds, selectedAppointmentId, lines],
  );
  return { eventView, viewInputs };
}

/** Minutes between two local date-times of one day. */
function spanMinutes(start: string, end: string): number {
  const minutes = (iso: string) => Number(iso.slice(11, 13)) * 60 + Number(iso.slice(14, 16));
  return end.slice(0, 10) === start.slice(0, 10) ? minutes(end) - minutes(start) : 24 * 60;
}
