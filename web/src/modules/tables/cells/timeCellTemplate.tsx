import type { CellTemplate } from './CellTemplate';
import { Muted } from './Muted';

const CLOCK = /^\d{2}:\d{2}(:\d{2})?$/;

/** "HH:MM" or "HH:MM:SS" as HH:MM; other values as text; a muted "-" when empty. */
export const timeCellTemplate: CellTemplate = (value) => {
  if (value === null || value === undefined || value === '') return <Muted>-</Muted>;
  const text = String(value);
  return CLOCK.test(text) ? text.slice(0, 5) : text;
};
