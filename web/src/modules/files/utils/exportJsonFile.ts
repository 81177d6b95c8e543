import { saveTextFile } from './saveTextFile';

/** Saves the value as JSON with two-space indentation; false when the user cancelled. */
export function exportJsonFile(suggestedName: string, value: unknown): Promise<boolean> {
  return saveTextFile(suggestedName, JSON.stringify(value, null, 2), { mimeType: 'application/json', extension: 'json' });
}
