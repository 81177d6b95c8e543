import type { ReactNode } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { ToolbarActionContext } from './ToolbarActionContext';

/** One extra button of a list's action strip. */
export interface ToolbarActionDef {
  /** The action id; also the action the lock machine judges unless `lockAction` names another. */
  id: string;
  /** The action's name in the entity's lock machine when it differs from `id` ("plan-periodic-maintenance" → "planPeriodicMaintenance"). */
  lockAction?: string;
  /** Already translated. */
  tooltip: string;
  icon: ReactNode;
  variant?: string;
  requiresSelection?: boolean;
  disabled?: boolean | ((records: EntityRecord[]) => boolean);
  onClick: (records: EntityRecord[], context: ToolbarActionContext) => void | Promise<void>;
}
