// Opens the planning on an appointment to place it: the fixed tab "planning", given a copy of
// the record each time (a new object, so the page takes it as a new request).
import type { EntityRecord } from '../../../core/coreTypes';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import { openTabById } from '../../tabs/utils/openTabById';

export const PLANNING_TAB_ID = 'planning';

export function openPlanningForAppointment(appointment: EntityRecord): void {
  const props = { appointmentToMove: { ...appointment } };
  const tabs = useTabsStore.getState();
  if (tabs.getTabById(PLANNING_TAB_ID)) {
    tabs.updateTab(PLANNING_TAB_ID, { props });
    tabs.setActiveTab(PLANNING_TAB_ID);
    return;
  }
  openTabById(PLANNING_TAB_ID, { props });
}
