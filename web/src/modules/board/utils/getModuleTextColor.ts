import { callCore } from '../../../core/callCore';

/** The text class of a module tab, or of the module of a sheet tab; undefined otherwise. */
export function getModuleTextColor(tabId: string): string | undefined {
  return callCore<string | null>('getModuleTextColor', tabId) ?? undefined;
}
