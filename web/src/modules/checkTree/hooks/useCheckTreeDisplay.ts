// The families and categories the user added during this visit, so that a family or category
// without checks can be shown until the next save or revert.
import { useCallback, useMemo, useState } from 'react';
import type { CheckTreeDisplayState } from '../../../core/types/sheets';

export type { CheckTreeDisplayState } from '../../../core/types/sheets';

export interface CheckTreeDisplay extends CheckTreeDisplayState {
  showScope(scope: string): void;
  showCategory(scope: string, categoryKey: string): void;
  hideScope(scope: string): void;
  hideCategory(scope: string, categoryKey: string): void;
  reset(): void;
  isAddedScope(scope: string): boolean;
  isAddedCategory(scope: string, categoryKey: string): boolean;
}

const EMPTY: CheckTreeDisplayState = { scopes: [], categories: {} };

export function useCheckTreeDisplay(): CheckTreeDisplay {
  const [state, setState] = useState<CheckTreeDisplayState>(EMPTY);
  const showScope = useCallback((scope: string) => setState((s) => (s.scopes.includes(scope) ? s : { ...s, scopes: [...s.scopes, scope] })), []);
  const showCategory = useCallback(
    (scope: string, key: string) =>
      setState((s) => {
        const current = s.categories[scope] ?? [];
        return current.includes(key) ? s : { ...s, categories: { ...s.categories, [scope]: [...current, key] } };
      }),
    [],
  );
  const hideScope = useCallback(
    (scope: string) =>
      setState((s) => {
        const { [scope]: _gone, ...categories } = s.categories;
        return { scopes: s.scopes.filter((x) => x !== scope), categories };
      }),
    [],
  );
  const hideCategory = useCallback(
    (scope: string, key: string) => setState((s) => ({ ...s, categories: { ...s.categories, [scope]: (s.categories[scope] ?? []).filter((k) => k !== key) } })),
    [],
  );
  const reset = useCallback(() => setState(EMPTY), []);
  return useMemo(
    () => ({
      ...state,
      showScope,
      showCategory,
      hideScope,
      hideCategory,
      reset,
      isAddedScope: (scope: string) => state.scopes.includes(scope),
      isAddedCategory: (scope: string, key: string) => (state.categories[scope] ?? []).includes(key),
    }),
    [state, showScope, showCategory, hideScope, hideCategory, reset],
  );
}
