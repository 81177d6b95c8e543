import type { CellTemplate } from './CellTemplate';
import { Muted } from './Muted';
import { translatedCode } from './translatedCode';

/** A planning run's type code ("R", "CN"...) by its text, in any case. */
export const planningTypeCellTemplate: CellTemplate = (value) => {
  const code = value === null || value === undefined ? '' : String(value).toUpperCase();
  if (code === '') return <Muted>-</Muted>;
  const text = translatedCode('planningSheet', 'types', code);
  return text === code ? String(value) : text;
};
