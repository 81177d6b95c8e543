import { useCallback } from 'react';
import type { ModuleEntry } from '../state/boardTypes';
import { selectModule } from '../utils/selectModule';

/**
 * The board's way of opening a module: select(board tab id, module, {activate}). The board
 * tab id is the caller's own tab; the module's tab opens beside the active one.
 */
export function useSelectModule(): (
  boardTabId: string,
  module: Pick<ModuleEntry, 'tabId' | 'titleKey'>,
  options?: { activate?: boolean },
) => void {
  return useCallback((_boardTabId, module, options) => selectModule(module, options), []);
}
