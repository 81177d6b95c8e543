import { useCallback } from 'react';
import { useInterfaceLanguage } from '../hooks/useInterfaceTranslation';
import * as coreOps from '../../core/ops.generated';

// The core's field labels are fixed tables: one label per entity, field and language, asked
// once. A sheet asks for each of its fields' labels as it mounts, again for every new record.
const labels = new Map<string, string>();

/** The label of an entity's field in `language`, as the core holds it. */
export function fieldLabelOf(storeName: string, field: string, language: string): string {
  // Without a language the core answers in the session's, which may change.
  if (!language) return coreOps.getFieldLabel(storeName, field, language);
  const key = `${storeName}\u0000${field}\u0000${language}`;
  let label = labels.get(key);
  if (label === undefined) {
    label = coreOps.getFieldLabel(storeName, field, language);
    labels.set(key, label);
  }
  return label;
}

/** The labels of one entity's fields in the interface language, as the core holds them. */
export function useFieldLabeler(storeName: string): (field: string) => string {
  const language = useInterfaceLanguage();
  return useCallback((field: string) => fieldLabelOf(storeName, field, language), [storeName, language]);
}
