// The banner buttons catalogues name on a column, shown in the table's editing banner while
// that column is the current one.
import { parseCellKey } from '../utils/parseCellKey';
import { tableText } from '../editing/tableText';
import type { BannerButton, BannerButtonContext } from './BannerButton';

/** The first selected cell's record, from the table's data; null when there is none. */
function firstSelectedRecord(context: BannerButtonContext) {
  const first = context.selectedCells.values().next();
  if (first.done) return null;
  const cell = parseCellKey(first.value);
  return cell ? (context.data.get(cell.rowKey) ?? null) : null;
}

/** "Deplacer dans le planning": the planning opened on the appointment of the first selected cell, in move mode. */
const openInPlanningButton: BannerButton = {
  id: 'open-calendar',
  icon: '📅',
  get tooltip() {
    return tableText('bannerButtons.openInPlanning');
  },
  variant: 'primary',
  isEnabled: (context) => context.selectedCells.size > 0,
  onClick: (context) => {
    const record = firstSelectedRecord(context);
    if (!record) return;
    void import('../../planning/utils/openPlanningForAppointment').then((m) => m.openPlanningForAppointment(record));
  },
};

const BUTTONS = new Map<string, BannerButton>([['openInPlanningButton', openInPlanningButton]]);

/** A banner button catalogues name; undefined for a name with none here. */
export function resolveBannerButton(name: string): BannerButton | undefined {
  return BUTTONS.get(name);
}
