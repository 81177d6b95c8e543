import { colorIntToHex } from '../../../kit/colors/colorIntToHex';

/** "#rrggbb" of a colour cell's integer; null for null, a text, a boolean or a non-finite number. */
export function colorEditorHex(value: unknown): string | null {
  return typeof value === 'number' && Number.isFinite(value) ? colorIntToHex(value) : null;
}
