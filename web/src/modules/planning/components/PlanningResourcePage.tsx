// The technicians' planning: the appointments of a day, one column (or row) per technician, or
// two weeks of one technician. Moves, resizes and drops write the appointment at once and save
// it when it is valid; other users' changes arrive through the stores.
import { useCallback, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { openSheet } from '../../tabs/hooks/useTabNavigation';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import { usePlanningCalendarEvents } from '../hooks/usePlanningCalendarEvents';
import { usePlanningDateFetch } from '../hooks/usePlanningDateFetch';
import { usePlanningEvents } from '../hooks/usePlanningEvents';
import { usePlanningFieldCatalog } from '../hooks/usePlanningFieldCatalog';
import { usePlanningEventViews } from '../hooks/usePlanningEventViews';
import { usePlanningFilters } from '../hooks/usePlanningFilters';
import { usePlanningGestures } from '../hooks/usePlanningGestures';
import { usePlanningHeaderActions } from '../hooks/usePlanningHeaderActions';
import { useHeldStoreVersion } from '../hooks/useHeldStoreVersion';
import { usePlanningRealtimeSync } from '../hooks/usePlanningRealtimeSync';
import { useRelatedRecordsRefresh } from '../hooks/useRelatedRecordsRefresh';
import { appointmentActionAccess, usePlanningSelection } from '../hooks/usePlanningSelection';
import { usePlanningAppointmentToMove, usePlanningTabKeys } from '../hooks/usePlanningTabKeys';
import { usePlanningNavigation, usePlanningScrollBox } from '../hooks/usePlanningScrollBox';
import { usePlanningTechnicians } from '../hooks/usePlanningTechnicians';
import { useTravelReports } from '../hooks/useTravelReports';
import { useUnscheduledAppointments } from '../hooks/useUnscheduledAppointments';
import { usePlanningViewPresets } from '../usePlanningViewPresets';
import { localIso } from '../utils/localIso';
import { durationMinutes } from '../utils/durationMinutes';
import type { PlanningViewMode } from '../utils/planningCore';
import { PlanningConfigurator } from './PlanningConfigurator';
import { PlanningHeader } from './PlanningHeader';
import { type PlanningCalendarHandle, PlanningResourceCalendar } from './PlanningResourceCalendar';
import { PlanningSidebar } from './PlanningSidebar';
import './planning.css';

const today = () => localIso(new Date()).slice(0, 10);
const text = (v: unknown) => (typeof v === 'string' ? v : '');

interface Props {
  appointmentToMove?: EntityRecord;
  tabId?: string;
}

export function PlanningResourcePage({ appointmentToMove, tabId = 'planning' }: Props) {
  const { t, i18n } = useTranslation('planning');
  const catalog = usePlanningFieldCatalog();
  const views = usePlanningViewPresets();
  const general = views.generalSettings;
  const filters = usePlanningFilters();
  const viewMode: PlanningViewMode = filters.selectedTechnicianIds.length === 1 ? 'technicianTwoWeek' : 'resourceDay';
  const initialDate = useRef(text(appointmentToMove?.StartDatetime).slice(0, 10) || today());
  const fetcher = usePlanningDateFetch({
    viewMode,
    queryConditions: filters.queryConditions,
    eventFields: views.eventFields,
    infoFields: views.infoFields,
    initialDate: initialDate.current,
    catalog,
  });
  usePlanningRealtimeSync(fetcher.currentDate, viewMode, fetcher.expandPaths, catalog);
  const technicians = usePlanningTechnicians();
  // Counts the changes of the related records' texts and areas (useRelatedRecordsRefresh, below).
  const [relatedVersion, setRelatedVersion] = useState(0);
  // Set while a drop's or resize's write is held: the page's readers of the appointments wait for its end.
  const writeHold = useRef(false);
  const planning = usePlanningEvents({
    viewMode,
    currentDate: fetcher.currentDate,
    selectedTechnicianIds: filters.selectedTechnicianIds,
    selectedTechnicianGroupIds: filters.selectedTechnicianGroupIds,
    selectedGeographicalAreaIds: filters.selectedGeographicalAreaIds,
    selectedAgencyIds: filters.selectedAgencyIds,
    slotDuration: general.slotDuration,
    relatedVersion,
    hold: writeHold,
  });
  const shownFields = useMemo(() => [...views.eventFields, ...views.infoFields], [views.eventFields, views.infoFields]);
  const bumpRelated = useCallback(() => setRelatedVersion((v) => v + 1), []);
  useRelatedRecordsRefresh(planning.appointmentIds, shownFields, catalog, bumpRelated);
  const selection = usePlanningSelection(writeHold);
  const [distancesOn, setDistancesOn] = useState(false);
  const travel = useTravelReports(distancesOn, selection.selectedAppointmentId, planning.appointmentIds);
  const [collapsed, setCollapsed] = useState(false);
  const [configuring, setConfiguring] = useState(false);
  const unscheduled = useUnscheduledAppointments(fetcher.expandPaths, catalog, writeHold);
  const calendar = useRef<PlanningCalendarHandle>(null);
  const appointments = getStoreByName('appointment')!;
  const appointmentsVersion = useHeldStoreVersion(appointments, writeHold);
  const isTabActive = useTabsStore((s) => s.activeTabId === tabId);
  const slotMinutes = useMemo(() => {
    const minutes = durationMinutes(general.slotDuration);
    return minutes > 0 ? minutes : 30;
  }, [general.slotDuration]);
  const ghostSlots = useMemo(() => {
    const minutes = selection.selectedAppointment ? durationMinutes(selection.selectedAppointment) : 0;
    return minutes > 0 ? minutes / slotMinutes : 1;
  }, [selection.selectedAppointment, slotMinutes]);
  const { containerEl, containerRef } = usePlanningScrollBox(selection.isMoveMode, ghostSlots, general.layoutMode === 'horizontal' && viewMode === 'resourceDay');

  const { resources, calendarEvents, eventsById, unavailabilityById } = usePlanningCalendarEvents({
    planning,
    viewMode,
    selectedTechnicianIds: filters.selectedTechnicianIds,
    currentDate: fetcher.currentDate,
    selectedAppointmentId: selection.selectedAppointmentId,
  });
  const twoWeekTechnician = viewMode === 'technicianTwoWeek' ? (filters.selectedTechnicianIds[0] ?? null) : null;

  const { eventView, viewInputs } = usePlanningEventViews({
    catalog,
    eventFields: views.eventFields,
    planning,
    relatedVersion,
    eventsById,
    unavailabilityById,
    travel,
    selectedAppointmentId: selection.selectedAppointmentId,
    layoutMode: general.layoutMode,
    viewMode,
    slotMinutes,
    appointmentsVersion,
  });

  const { gestures, onCardPointerDown, latest } = usePlanningGestures({
    state: { planning, selection, filters, fetcher, viewMode, twoWeekTechnician, resources, eventsById, general, tooltipFields: views.eventFields },
    containerEl,
    calendar,
    eventView,
    viewInputs,
    unavailabilityById,
  });
  usePlanningAppointmentToMove(appointmentToMove, selection, fetcher, calendar);
  usePlanningTabKeys(isTabActive, latest, calendar);

  const selected = selection.selectedAppointment ?? null;
  const actions = usePlanningHeaderActions(selected, appointmentsVersion);

  const { navigateToDay, navigatePrev, navigateNext } = usePlanningNavigation(fetcher, calendar);
  const toggleDistances = useCallback(() => setDistancesOn((v) => !v), []);
  const openConfigurator = useCallback(() => setConfiguring(true), []);

  return (
    <div className="flex h-full min-h-0 flex-col" data-planning-page data-view-mode={viewMode} data-loading={technicians.isLoading || fetcher.isFetching ? 'true' : 'false'}>
      <PlanningHeader
        currentDate={fetcher.currentDate}
        onDateChange={navigateToDay}
        onPrev={navigatePrev}
        onNext={navigateNext}
        filterSpecs={filters.filterSpecs}
        activeFilters={filters.activeFilters}
        onFilterChange={filters.handleFilterChange}
        technicianCount={resources.length}
        appointmentCount={planning.appointmentEventCount}
        actions={actions}
        distancesOn={distancesOn}
        onToggleDistances={toggleDistances}
        onRefresh={fetcher.refresh}
        isRefreshing={fetcher.isFetching}
        onConfigure={openConfigurator}
      />
      <div className="flex flex-1 min-h-0">
        <div
          className={`flex-1 min-w-0 min-h-0 overflow-auto ${selection.isMoveMode ? 'planning-move-mode' : ''}`}
          ref={containerRef}
        >
          <PlanningResourceCalendar
            ref={calendar}
            viewMode={viewMode}
            general={general}
            currentDate={fetcher.currentDate}
            resources={resources}
            events={calendarEvents}
            eventsAfterGesture={planning.afterGesture}
            gestures={gestures}
            dayHeaderTitle={t('calendar.dayHeaderTitle')}
            locale={i18n.language === 'en' ? 'en-GB' : i18n.language}
          />
        </div>
        <PlanningSidebar
          isCollapsed={collapsed}
          onToggleCollapse={() => setCollapsed((c) => !c)}
          appointment={selected}
          isDirty={selection.isSelectedDirty}
          isDeleted={selection.isSelectedDeleted}
          catalog={catalog}
          infoFields={views.infoFields}
          isMoveMode={selection.isMoveMode}
          onToggleMoveMode={() => (selection.isMoveMode ? selection.exitMoveMode() : selection.enterMoveMode())}
          autoSavingIds={planning.autoSavingIds}
          onSave={selection.saveSelected}
          onDelete={selection.deleteSelected}
          onUndelete={selection.undeleteSelected}
          onUpdateAppointment={(id, changes) => {
            if (appointmentActionAccess(id, 'update').level === 2) appointments.updateItemLocally(id, changes);
          }}
          unscheduled={unscheduled}
          onAppointmentDoubleClick={(a) => void openSheet('appointment', String(a.Id))}
          onCardPointerDown={onCardPointerDown}
        />
      </div>
      <PlanningConfigurator
        isOpen={configuring}
        onCancel={() => {
          views.revertAll();
          setConfiguring(false);
        }}
        views={views.views}
        selectedViewId={views.selectedViewId}
        isReadOnly={views.isReadOnly}
        currentContent={views.selectedViewContent}
        catalog={catalog}
        onSelectView={views.selectView}
        onCreateView={views.createView}
        onDeleteView={views.deleteView}
        onUndoDeleteView={views.undoDeleteView}
        onRenameView={views.renameView}
        onToggleFavorite={views.toggleFavorite}
        onUpdateViewContent={views.updateViewContent}
        onApply={(content) => {
          // The dialog stays open over the applied view, so the user sees the result and can
          // go on editing; Fermer, Annuler, the backdrop or Escape close it.
          views.apply(content).catch((error) => console.error('Failed to apply the planning view:', error));
        }}
      />
    </div>
  );
}
