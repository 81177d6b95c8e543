// The sales harness page with the list toolbar actions of the billing screens at hand: a
// test runs an action on records as the list's toolbar would on its selection.
import type { EntityRecord } from '../../src/core/coreTypes';
import type { ToolbarActionContext } from '../../src/modules/lists/config/ToolbarActionContext';
import { listActionHandlers } from '../../src/modules/lists/state/listActionHandlers';
import './salesPieces';

const billing = {
  /** Runs the list action of that entity on those records; false when no screen handles it. */
  runListAction: async (endpoint: string, actionId: string, records: EntityRecord[]) => {
    const handler = listActionHandlers.get(endpoint, actionId);
    if (!handler) return false;
    await handler(records, {} as ToolbarActionContext);
    return true;
  },
};

declare global {
  interface Window {
    billing: typeof billing;
  }
}
window.billing = billing;
