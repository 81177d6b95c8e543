import { colorIntToHex } from '../colors/colorIntToHex';
import { normalizeDisplayColor } from '../colors/normalizeDisplayColor';

const NO_TYPE_COLOR = '#6b7280';

/** The colour of an appointment's card: its intervention type's, made vivid enough to read; grey without one. */
export function appointmentCardColor(typeColor: unknown): string {
  const n = typeof typeColor === 'number' ? typeColor : typeColor === null || typeColor === undefined || typeColor === '' ? NaN : Number(typeColor);
  const hex = colorIntToHex(Number.isFinite(n) ? n : null);
  return hex ? normalizeDisplayColor(hex) : NO_TYPE_COLOR;
}
