import type { DropdownOption } from '../../kit/options/DropdownOption';

/** The instrument makes a measuring device connects as, value and label alike. */
export const MEASUREMENT_DEVICE_BRAND_OPTIONS: readonly DropdownOption[] = [
  'ECOM', 'ECOM BLE', 'ECOM J2KN', 'EUROJAUGE', 'KANE', 'KIMO', 'MRU', 'TESTO', 'TESTO 300', 'TESTO 330i', 'WÖHLER',
].map((name) => ({ value: name, label: name }));
