/** The built-in default preset of views and filters: choosing it selects no stored record. */
export const DEFAULT_PRESET_ID = '__default__';
