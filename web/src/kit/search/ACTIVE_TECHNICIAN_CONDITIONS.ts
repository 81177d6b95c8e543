/** Only technicians still in service are offered. */
export const ACTIVE_TECHNICIAN_CONDITIONS: readonly unknown[] = Object.freeze([{ Rule: { Obsolete: 'false' } }]);
