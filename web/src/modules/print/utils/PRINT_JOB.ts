// How a page and the hidden print host talk.

/** The broadcast channel of print jobs. */
export const PRINT_CHANNEL = 'vorlane2-print';
/** The named lock that serialises jobs across every window. */
export const PRINT_HOST_LOCK = 'vorlane2-print-host';
export const PRINT_HOST_LABEL = 'print-host';
export const PRINT_HOST_READY_TIMEOUT_MS = 15_000;
export const PRINT_JOB_RENDER_TIMEOUT_MS = 20_000;
