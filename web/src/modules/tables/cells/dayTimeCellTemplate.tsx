import type { CellTemplate } from './CellTemplate';
import { DayTimeCell } from './DayTimeCell';

/** A time slot's or unavailability's part of the day. */
export const dayTimeCellTemplate: CellTemplate = (value) => <DayTimeCell value={value} />;
