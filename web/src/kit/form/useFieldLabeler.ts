import { useCallback } from 'react';
import { callCore } from '../../core/callCore';
import { useInterfaceLanguage } from '../hooks/useInterfaceTranslation';

/** The labels of one entity's fields in the interface language, as the core holds them. */
export function useFieldLabeler(storeName: string): (field: string) => string {
  const language = useInterfaceLanguage();
  return useCallback((field: string) => callCore<string>('getFieldLabel', storeName, field, language), [storeName, language]);
}
