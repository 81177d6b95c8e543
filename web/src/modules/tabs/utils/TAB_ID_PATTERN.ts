/** A sheet tab id split at its first hyphen: [1] the endpoint part, [2] the record id (hyphens allowed). */
export const TAB_ID_PATTERN = /^([^-]+)-(.+)$/s;
