// The appointment actions of the planning's header: the appointment list's, without the slot
// search that the planning itself answers.
import { ENTITY_LIST_CONFIGS } from '../../lists/config/ENTITY_LIST_CONFIGS';
import type { ToolbarActionDef } from '../../lists/config/ToolbarActionDef';

export function buildCommonAppointmentToolbarActions(): ToolbarActionDef[] {
  return (ENTITY_LIST_CONFIGS.appointment?.toolbarActions ?? []).filter((a) => a.id !== 'searchSlot');
}
