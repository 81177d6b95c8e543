// The user's last campaign choices, the defaults of the next new campaign.
import { getConfigValue } from '../../modules/userConfig/state/getConfigValue';
import { saveUserConfiguration } from '../../modules/userConfig/state/saveUserConfiguration';
import { setConfigValue } from '../../modules/userConfig/state/setConfigValue';

/** The campaign field each remembered choice comes from. */
export const REMEMBERED_FIELDS = {
  PeriodPlanning: 'onPeriod',
  SortOrderPlanning: 'sortOrder',
  SaturdayPlanning: 'saturday',
  SundayPlanning: 'sunday',
  PlanningConfirmed: 'confirmed',
  LoadParcDetailsPlanning: 'parcDetails',
} as const;

let saving: Promise<void> = Promise.resolve();

/** Writes a changed campaign field into the stored defaults (booleans from the value 1). */
export function rememberPlanningChoice(field: string, value: unknown): Promise<void> {
  const key = REMEMBERED_FIELDS[field as keyof typeof REMEMBERED_FIELDS];
  if (!key) return saving;
  const stored = key === 'sortOrder' ? (typeof value === 'string' && value !== '' ? value : '2') : value === 1;
  setConfigValue('planningDefaults', { ...getConfigValue('planningDefaults'), [key]: stored });
  // One save after the other: a second change must not send a new configuration record twice.
  saving = saving.then(() => saveUserConfiguration().catch(() => {}));
  return saving;
}

/** The fields a new campaign starts with. */
export function newPlanningFields(): Record<string, unknown> {
  const d = getConfigValue('planningDefaults');
  const flag = (b: boolean) => (b ? 1 : 0);
  return {
    Type: 'R',
    SortOrderPlanning: d.sortOrder,
    SaturdayPlanning: flag(d.saturday),
    SundayPlanning: flag(d.sunday),
    PlanningConfirmed: flag(d.confirmed),
    LoadParcDetailsPlanning: flag(d.parcDetails),
    PeriodPlanning: flag(d.onPeriod),
  };
}
