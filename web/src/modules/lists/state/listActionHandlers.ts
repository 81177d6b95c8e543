// What each list toolbar action does, by entity and action id. The screens that own an action
// register its handler; an action clicked before its screen registered one tells the user so
// instead of doing nothing.
import type { EntityRecord } from '../../../core/coreTypes';
import type { ToolbarActionContext } from '../config/ToolbarActionContext';

export type ListActionHandler = (records: EntityRecord[], context: ToolbarActionContext) => void | Promise<void>;

const handlers = new Map<string, ListActionHandler>();

export const listActionHandlers = {
  register(endpoint: string, actionId: string, handler: ListActionHandler): void {
    handlers.set(`${endpoint}:${actionId}`, handler);
  },
  get(endpoint: string, actionId: string): ListActionHandler | undefined {
    return handlers.get(`${endpoint}:${actionId}`);
  },
};
