// What the calendar draws, built by the core from the stores (resources, one event per
// appointment, day and technician column), and the two operations that change an
// appointment's time or technician: each writes the changes locally and saves the appointment
// at once when it is valid, without the gesture waiting for the save.
import { useCallback, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreSelector } from '../../../data/hooks/useStoreSelector';
import { useStoreVersion } from '../../../data/hooks/useStoreVersion';
import type { EntityStore } from '../../../data/stores/EntityStore';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { translateAccessReason } from '../../../kit/form/translateAccessReason';
import { afterNextPaint } from '../../../utils/afterNextPaint';
import { planningCore, type PlanningResourcesAndEvents, type PlanningViewMode } from '../utils/planningCore';
import { useSupportTechnicians } from './useSupportTechnicians';

/** A hidden page is given no frames: a gesture's write waits this long there instead. */
const HIDDEN_PAGE_WAIT_MS = 100;
/** The stores besides the appointments' whose records the build reads (those of the hook's versions). */
const BUILD_STORES = ['technician', 'technicianIndividualRight', 'technicianRight', 'interventionType', 'interventionSupportTechnician'] as const;

/** After the next frame is shown and the one after it (which has nothing of the page's to draw). */
function afterQuietFrame(run: () => void) {
  afterNextPaint(() => afterNextPaint(run, HIDDEN_PAGE_WAIT_MS), HIDDEN_PAGE_WAIT_MS);
}

/** The versions of what the build reads, as the stores hold them now. */
function buildVersions(appointments: EntityStore): string {
  return [appointments.mirror.recordsVersion, ...BUILD_STORES.map((name) => getStoreByName(name)?.mirror.version ?? 0)].join(',');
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
}) {
  const { t } = useTranslation('planning');
  const appointments = getStoreByName('appointment')!;
  const versions = [
    // The appointments' records and validation: a save's start and answer, which change only
    // their status and modified marks (the page's cards read those themselves), build nothing.
    useStoreSelector(appointments, (s) => s.mirror.recordsVersion, Object.is, 0),
    useStoreVersion(getStoreByName('technician')),
    useStoreVersion(getStoreByName('technicianIndividualRight')),
    useStoreVersion(getStoreByName('technicianRight')),
    useStoreVersion(getStoreByName('interventionType')),
    useStoreVersion(getStoreByName('interventionSupportTechnician')),
  ];
  const [autoSavingIds, setAutoSaving] = useState<ReadonlySet<string>>(new Set());
  // A gesture's write holds the page's build of the range until the frame after the write's is
  // shown: the calendar already draws the moved event, and the write and the build (≈25 and
  // ≈15 ms for a day of 500) in one frame made it twice as long as either.
  const holding = useRef(false);
  const [heldBuilds, releaseHeld] = useState(0);
  const lastBuilt = useRef<{ query: string; built: PlanningResourcesAndEvents } | null>(null);
  // The build made in a frame of its own after a gesture's write, with the stores' versions it
  // read: the page's render that shows it, in the next frame, takes it while they are the same.
  const prebuilt = useRef<{ query: string; versions: string; related: number; built: PlanningResourcesAndEvents } | null>(null);
  const related = useRef(options.relatedVersion);
  related.current = options.relatedVersion;
  const queryOf = () => ({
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

  const built = useMemo(
    () => {
      const query = queryOf();
      // Held for the stores' changes only: another day or filter is built at once.
      const key = JSON.stringify(query);
      if (holding.current && lastBuilt.current?.query === key) return lastBuilt.current.built;
      const ready = prebuilt.current;
      prebuilt.current = null;
      const built = ready && ready.query === key && ready.related === options.relatedVersion && ready.versions === buildVersions(appointments) ? ready.built : planningCore.resourcesAndEvents(query);
      lastBuilt.current = { query: key, built };
      return built;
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

  const autoSave = useCallback(
    (id: string, changes: Record<string, unknown>) => {
      appointments.updateItemLocally(id, changes);
      if (appointments.hasValidationErrors(id)) return;
      setAutoSaving((s) => new Set(s).add(id));
      void appointments.save(id).finally(() =>
        setAutoSaving((s) => {
          const next = new Set(s);
          next.delete(id);
          return next;
        }),
      );
    },
    [appointments],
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
            prebuilt.current = { query: JSON.stringify(query), versions: buildVersions(appointments), related: related.current, built: planningCore.resourcesAndEvents(query) };
          } catch {
            // Built again by the render, which reports what fails.
            prebuilt.current = null;
          }
          afterNextPaint(() => {
            holding.current = false;
            releaseHeld((n) => n + 1);
          }, HIDDEN_PAGE_WAIT_MS);
        });
        try {
          autoSave(id, changes);
        } catch (error) {
          later.onError(error);
        }
      });
    },
    [autoSave],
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
      write(appointmentId, answer.changes!, later);
      return true;
    },
    [write, refusal],
  );

  const resizeAppointment = useCallback(
    (appointmentId: string, start: string, end: string, later?: Later): boolean => {
      const answer = planningCore.resizeChanges(appointmentId, start, end);
      if (!answer || answer.refused) return false;
      write(appointmentId, answer.changes!, later);
      return true;
    },
    [write],
  );

  return {
    resources: built.resources,
    events: built.events,
    appointmentIds: built.appointmentIds,
    appointmentEventCount: built.appointmentEventCount,
    moveAppointment,
    resizeAppointment,
    autoSavingIds,
  };
}

/**
 * A move or resize written after the next frame is shown (the calendar already draws it there);
 * `onError` hears a write that then fails.
 */
export interface Later {
  onError(error: unknown): void;
}
