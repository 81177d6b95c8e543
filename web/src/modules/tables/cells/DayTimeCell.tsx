import { Muted } from './Muted';
import { translatedCode } from './translatedCode';

/** The label of a part-of-day code (morning, afternoon...), the number itself without one. */
export function DayTimeCell({ value }: { value: unknown }) {
  if (typeof value !== 'number' || !Number.isFinite(value)) return <Muted>-</Muted>;
  return <>{translatedCode('timeSlotSheet', 'dayTime', String(value))}</>;
}
