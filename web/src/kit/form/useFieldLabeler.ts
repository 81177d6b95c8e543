import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { callCore } from '../../core/callCore';

/** The labels of one entity's fields in the interface language, as the core holds them. */
export function useFieldLabeler(storeName: string): (field: string) => string {
  const { i18n } = useTranslation();
  const language = i18n.language;
  return useCallback((field: string) => callCore<string>('getFieldLabel', storeName, field, language), [storeName, language]);
}
