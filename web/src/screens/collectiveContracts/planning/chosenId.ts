/** A selector's value as an id, null when nothing is chosen. */
export const chosenId = (value: unknown): string | null => (typeof value === 'string' && value !== '' ? value : null);
