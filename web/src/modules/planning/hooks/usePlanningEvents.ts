// What the calendar draws, built by the core from the stores (resources, one event per
// appointment, day and technician column), and the two operations that change an
// appointment's time or technician: each writes the changes locally and saves the appointment
// at once when it is valid, without the gesture waiting for the save.
import { type MutableRefObject, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import { noticesAfterPaint } from '../../../data/stores/applyCoreChanges';
import type { EntityStore } from '../../../data/stores/EntityStore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { translateAccessReason } from '../../../kit/form/translateAccessReason';
import { afterNextPaint } from '../../../utils/afterNextPaint';
import { type BuiltRange, buildRange } from '../utils/changedEvents';
import { planningCore, type PlanningEventsQuery, type PlanningViewMode } from '../utils/planningCore';
import { useHeldStoreVersion } from './useHeldStoreVersion';
import { useSupportTechnicians } from './useSupportTechnicians';

/** The intervention types loaded with the planning (its first page), for the events' titles and colours. */
export const PLANNING_INTERVENTION_TYPES_PAGE_SIZE = 100;
/** A hidden page is given no frames: a gesture's write waits this long there instead. */
const HIDDEN_PAGE_WAIT_MS = 100;
/** The stores besides the appointments' whose records the build reads (those of the hook's versions). */
const BUILD_STORES = ['technician', 'technicianIndividualRight', 'technicianRight', 'interventionType', 'interventionSupportTechnician'] as const;

/** After the next frame is shown and the one after it (which has nothing of the page's to draw). */
function afterQuietFrame(run: () => void) {
  afterNextPaint(() => afterNextPaint(run, HIDDEN_PAGE_WAIT_MS), HIDDEN_PAGE_WAIT_MS);
}

const recordsVersionOf = (store: EntityStore) => store.mirror.recordsVersion;

/** The versions of the stores besides the appointments' that the build reads. */
function otherVersions(): string {
  return BUILD_STORES.map((name) => getStoreByName(name)?.mirror.version ?? 0).join(',');
}

/** The versions of what the build reads, as the stores hold them now. */
function buildVersions(appointments: EntityStore): string {
  return `${appointments.mirror.recordsVersion},${otherVersions()}`;
}

export function usePlanningEvents(options: {
  viewMode: PlanningViewMode;
  currentDate: string;
  selectedTechnicianIds: string[];
  selectedTechnicianGroupIds: string[];
  selectedGeographicalAreaIds: string[];
  selectedAgencyIds: string[];
  slotDuration: string;
  relatedVersion: number;
  /**
   * Set while a gesture's write is held (below): the page's other readers of the appointments
   * hold their renders with it (useHeldStoreVersion). One of the hook's own when not given.
   */
  hold?: MutableRefObject<boolean>;
}) {
  const { t } = useTranslation('planning');
  const appointments = getStoreByName('appointment')!;
  // A gesture's write holds the page's build of the range, and its render, until the frame after
  // the write's is shown: the calendar already draws the moved event, and the write and the build
  // (≈25 and ≈15 ms for a day of 500) in one frame made it twice as long as either. The write
  // itself wakes no render of the page (its store's change is read when the hold ends).
  const ownHold = useRef(false);
  const holding = options.hold ?? ownHold;
  const versions = [
    // The appointments' records and validation: a save's start and answer, which change only
    // their status and modified marks (the page's cards read those themselves), build nothing.
    useHeldStoreVersion(appointments, holding, recordsVersionOf),
    useStoreVersion(getStoreByName('technician')),
    useStoreVersion(getStoreByName('technicianIndividualRight')),
    useStoreVersion(getStoreByName('technicianRight')),
    useStoreVersion(getStoreByName('interventionType')),
    useStoreVersion(getStoreByName('interventionSupportTechnician')),
  ];
  // Titles and colours come from the intervention types whatever fields the view shows, which
  // are the only relations a range load brings.
  useEffect(() => {
    void getStoreByName('interventionType')?.getAll(PLANNING_INTERVENTION_TYPES_PAGE_SIZE, 1).catch(() => undefined);
  }, []);
  const [autoSavingIds, setAutoSaving] = useState<ReadonlySet<string>>(new Set());
  const [heldBuilds, releaseHeld] = useState(0);
  const lastBuilt = useRef<BuiltRange | null>(null);
  // The build made in a frame of its own after a gesture's write, with the stores' versions it
  // read: the page's render that shows it, in the next frame, takes it while they are the same.
  const prebuilt = useRef<{ versions: string; made: BuiltRange } | null>(null);
  const related = useRef(options.relatedVersion);
  related.current = options.relatedVersion;
  const queryOf = (): PlanningEventsQuery => ({
    viewMode: options.viewMode,
    currentDate: options.currentDate,
    technicianIds: options.selectedTechnicianIds,
    technicianGroupIds: options.selectedTechnicianGroupIds,
    areaIds: options.selectedGeographicalAreaIds,
    agencyIds: options.selectedAgencyIds,
    slotDuration: options.slotDuration,
  });
  const latestQuery = useRef(queryOf);
  latestQuery.current = queryOf;

  const { built, afterGesture } = useMemo(
    () => {
      const query = queryOf();
      // Held for the stores' changes only: another day or filter is built at once.
      const key = JSON.stringify(query);
      if (holding.current && lastBuilt.current?.query === key) return { built: lastBuilt.current.built, afterGesture: false };
      const ready = prebuilt.current;
      prebuilt.current = null;
      const taken = ready !== null && ready.made.query === key && ready.made.related === options.relatedVersion && ready.versions === buildVersions(appointments);
      const made = taken ? ready.made : buildRange(appointments, query, otherVersions(), options.relatedVersion, lastBuilt.current);
      lastBuilt.current = made;
      return { built: made.built, afterGesture: taken };
    },
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [
      heldBuilds,
      ...versions,
      options.viewMode,
      options.currentDate,
      options.selectedTechnicianIds,
      options.selectedTechnicianGroupIds,
      options.selectedGeographicalAreaIds,
      options.selectedAgencyIds,
      options.slotDuration,
      options.relatedVersion,
    ],
  );
  useSupportTechnicians(built.appointmentIds);

  // The saves begun or ended while a write is held, applied with the render that ends the hold.
  const heldSaving = useRef(new Map<string, boolean>());
  const markSaving = useCallback((id: string, saving: boolean) => {
    if (holding.current) heldSaving.current.set(id, saving);
    else setAutoSaving((s) => withSaving(s, [[id, saving]]));
  }, [holding]);
  const endHold = useCallback(() => {
    holding.current = false;
    const marks = [...heldSaving.current];
    heldSaving.current.clear();
    if (marks.length) setAutoSaving((s) => withSaving(s, marks));
    releaseHeld((n) => n + 1);
  }, [holding]);
  const autoSave = useCallback(
    (id: string, changes: Record<string, unknown>) => {
      appointments.updateItemLocally(id, changes);
      if (appointments.hasValidationErrors(id)) return;
      markSaving(id, true);
      void appointments.save(id).finally(() => markSaving(id, false));
    },
    [appointments, markSaving],
  );
  // A gesture the calendar has already drawn at its new place: its write (the store's rules and
  // the page's render, ≈10 ms for a day of 500), the page's build of the range (≈10 ms) and the
  // render that shows it each run in a frame of their own. The work after a frame is shown shares
  // that frame's time with what the browser draws of it: the write and the build each wait for a
  // frame that draws nothing after the one that draws the work before them (the drop's, the
  // write's), so that neither runs beside it.
  const write = useCallback(
    (id: string, changes: Record<string, unknown>, later: Later | undefined) => {
      if (!later) return autoSave(id, changes);
      afterQuietFrame(() => {
        holding.current = true;
        afterQuietFrame(() => {
          const query = latestQuery.current();
          try {
            prebuilt.current = { versions: buildVersions(appointments), made: buildRange(appointments, query, otherVersions(), related.current, lastBuilt.current) };
          } catch {
            // Built again by the render, which reports what fails.
            prebuilt.current = null;
          }
          afterNextPaint(endHold, HIDDEN_PAGE_WAIT_MS);
        });
        try {
          // The activity log's entries and the other windows' messages of the write wait for
          // the frame after it: nothing of them shows in the planning.
          noticesAfterPaint(() => autoSave(id, changes));
        } catch (error) {
          later.onError(error);
        }
      });
    },
    [autoSave, endHold, holding, appointments],
  );

  const refusal = useCallback(
    (key: string | undefined, byLock: boolean | undefined) => {
      if (byLock) {
        const text = translateAccessReason(key);
        if (text) notify.warning(text);
      } else notify.warning(t(key ?? 'gestures.doesNotFitInDay'));
    },
    [t],
  );

  const moveAppointment = useCallback(
    (appointmentId: string, dateTime: string, resourceId: string, later?: Later): boolean => {
      const answer = planningCore.moveChanges(appointmentId, dateTime, resourceId);
      if (!answer) return false;
      if (answer.refused) {
        refusal(answer.refusalKey, answer.refusedByLock);
        return false;
      }
      write(appointmentId, answer.changes, later);
      return true;
    },
    [write, refusal],
  );

  const resizeAppointment = useCallback(
    (appointmentId: string, start: string, end: string, later?: Later): boolean => {
      const answer = planningCore.resizeChanges(appointmentId, start, end);
      if (!answer || answer.refused) return false;
      write(appointmentId, answer.changes, later);
      return true;
    },
    [write],
  );

  return {
    resources: built.resources,
    events: built.events,
    appointmentIds: built.appointmentIds,
    appointmentEventCount: built.appointmentEventCount,
    /** The events are those of a gesture's write, built frames after it (the calendar already shows the move). */
    afterGesture,
    moveAppointment,
    resizeAppointment,
    autoSavingIds,
  };
}

/** The ids being saved, with those marks set or cleared. */
function withSaving(ids: ReadonlySet<string>, marks: [string, boolean][]): ReadonlySet<string> {
  const next = new Set(ids);
  for (const [id, saving] of marks) {
    if (saving) next.add(id);
    else next.delete(id);
  }
  return next;
}

/**
 * A move or resize written after the next frame is shown (the calendar already draws it there);
 * `onError` hears a write that then fails.
 */
export interface Later {
  onError(error: unknown): void;
}
