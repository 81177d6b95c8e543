const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i;

/** The trimmed text is a record id: 8, 4, 4, 4 and 12 hexadecimal digits joined by hyphens. */
export function isUuid(text: string | null | undefined): boolean {
  return typeof text === 'string' && UUID.test(text.trim());
}
