import * as coreOps from '../../../core/ops.generated';

/** The text class of a module tab, or of the module of a sheet tab; undefined otherwise. */
export function getModuleTextColor(tabId: string): string | undefined {
  return coreOps.getModuleTextColor(tabId) ?? undefined;
}
