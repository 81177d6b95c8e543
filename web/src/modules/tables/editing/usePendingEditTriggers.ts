import { type RefObject, useEffect, useRef } from 'react';
import { useFlushPendingEdits } from '../../../kit/form/useFlushPendingEdits';
import type { CellEditState } from './CellEditState';

/**
 * Writes the bar's pending value when the user leaves the table: a pointer press elsewhere in
 * the application (pop-ups rendered outside its root do not count) while the table's tab is
 * active, and the flush a save of the table's tab asks for.
 */
export function usePendingEditTriggers(
  container: RefObject<HTMLElement | null>,
  tabId: string | null | undefined,
  isTabActive: boolean,
  state: CellEditState,
  applyEdit: () => void,
): void {
  const latest = useRef({ state, applyEdit, isTabActive });
  latest.current = { state, applyEdit, isTabActive };
  useFlushPendingEdits(tabId, () => {
    const { state: s } = latest.current;
    if (s.editing && s.userEdited) latest.current.applyEdit();
  });
  const editing = state.editing;
  useEffect(() => {
    if (!editing) return undefined;
    const onDown = (event: PointerEvent) => {
      const root = container.current;
      const target = event.target as Node | null;
      if (!root || !target || root.contains(target) || !latest.current.isTabActive) return;
      const app = document.getElementById('root');
      if (app && !app.contains(target)) return;
      if (latest.current.state.editing) latest.current.applyEdit();
    };
    document.addEventListener('pointerdown', onDown, true);
    return () => document.removeEventListener('pointerdown', onDown, true);
  }, [editing, container]);
}
