// The appointments and unavailabilities of the displayed range, with the relations the shown
// fields need: one load at a time, a repeated request dropped, the latest other one kept for
// when the running load ends, and a request made before the catalogue is known sent once it is.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { planningCore, type PlanningViewMode } from '../utils/planningCore';
import { relationsOfPaths } from '../utils/relationsOfPaths';
import type { LoadedPlanningFieldCatalog } from './usePlanningFieldCatalog';

export const PLANNING_PAGE_SIZE = 500;

interface RangeRequest {
  date: string;
  conditions: unknown[];
  force: boolean;
}

export function usePlanningDateFetch(options: {
  viewMode: PlanningViewMode;
  queryConditions: unknown[];
  eventFields: readonly string[];
  infoFields: readonly string[];
  initialDate: string;
  catalog: LoadedPlanningFieldCatalog | null;
}) {
  const { viewMode, queryConditions, eventFields, infoFields, catalog } = options;
  const [currentDate, setCurrentDate] = useState(options.initialDate);
  const [isFetching, setFetching] = useState(false);
  const running = useRef<string | null>(null);
  const remembered = useRef<RangeRequest | null>(null);
  const waiting = useRef<RangeRequest | null>(null);
  const state = useRef({ viewMode, queryConditions });
  state.current = { viewMode, queryConditions };

  const expandPaths = useMemo(() => {
    if (!catalog) return null;
    const { paths, missingImplicit } = planningCore.expandPaths([...eventFields, ...infoFields]);
    for (const chain of missingImplicit) console.warn(`[planning] chaîne implicite absente du catalogue: ${chain}`);
    return paths;
  }, [catalog, eventFields, infoFields]);
  const expandRef = useRef(expandPaths);
  expandRef.current = expandPaths;

  const send = useCallback(
    (request: RangeRequest) => {
      const paths = expandRef.current;
      if (!paths) {
        waiting.current = request;
        return;
      }
      const { viewMode: mode } = state.current;
      const key = planningCore.rangeRequestKey(request.date, mode, request.conditions);
      const decision = planningCore.decideRangeRequest(running.current, key, request.force);
      if (decision === 'drop') return;
      if (decision === 'remember') {
        remembered.current = request;
        return;
      }
      running.current = key;
      setFetching(true);
      const { relations, navigationToStore } = relationsOfPaths(paths, catalog);
      const appointments = getStoreByName('appointment')!;
      const unavailabilities = getStoreByName('technicianUnavailability')!;
      const tree = planningCore.rangeFilterTree(request.date, mode, request.conditions);
      const own = planningCore.rangeFilterTree(request.date, mode, []);
      void Promise.all([
        appointments.getAll(PLANNING_PAGE_SIZE, 1, tree, relations, null, navigationToStore),
        unavailabilities.getAll(PLANNING_PAGE_SIZE, 1, own, ['UnavailabilityReason']),
      ])
        .catch(() => undefined)
        .finally(() => {
          running.current = null;
          setFetching(false);
          const next = remembered.current;
          remembered.current = null;
          if (next) send(next);
        });
    },
    [catalog],
  );

  const fetchForDate = useCallback(
    (date: string, conditions?: unknown[], opts?: { force?: boolean }) =>
      send({ date, conditions: conditions ?? state.current.queryConditions, force: opts?.force ?? false }),
    [send],
  );

  const handleDatesSet = useCallback(
    (date: string) => {
      setCurrentDate(date);
      fetchForDate(date);
    },
    [fetchForDate],
  );

  const dateRef = useRef(currentDate);
  dateRef.current = currentDate;
  const refresh = useCallback(() => fetchForDate(dateRef.current, undefined, { force: true }), [fetchForDate]);

  // The request that waited for the catalogue; later, other fields reload the range.
  const loadedPaths = useRef<string | null>(null);
  useEffect(() => {
    if (!expandPaths) return;
    const text = JSON.stringify(expandPaths);
    const pending = waiting.current;
    waiting.current = null;
    if (pending) send(pending);
    else if (loadedPaths.current !== null && loadedPaths.current !== text && running.current === null) refresh();
    loadedPaths.current = text;
  }, [expandPaths, send, refresh]);

  return { currentDate, setCurrentDate, handleDatesSet, refresh, fetchForDate, isFetching, expandPaths };
}
