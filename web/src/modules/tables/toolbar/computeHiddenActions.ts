/** What folding needs to know of an action. */
export interface FoldableAction {
  id: string;
  priority: number;
}

/** An action never measured counts this wide. */
export const UNMEASURED_ACTION_WIDTH = 32;
/** The space beside each action. */
export const ACTION_SPACING = 4;

/**
 * The actions that do not fit in `available` pixels, in strip order. When everything does
 * not fit, the overflow button's cost is set aside first and actions are kept by decreasing
 * priority (strip order among equals) until the first one that no longer fits.
 */
export function computeHiddenActions(
  actions: readonly FoldableAction[],
  widthOf: (id: string) => number | undefined,
  available: number,
  overflowCost: number,
): string[] {
  const cost = (id: string) => (widthOf(id) ?? UNMEASURED_ACTION_WIDTH) + ACTION_SPACING;
  const total = actions.reduce((sum, a) => sum + cost(a.id), 0);
  if (total <= available) return [];
  const budget = available - overflowCost;
  const byPriority = actions.map((a, index) => ({ a, index })).sort((x, y) => y.a.priority - x.a.priority || x.index - y.index);
  const kept = new Set<string>();
  let used = 0;
  for (const { a } of byPriority) {
    const next = used + cost(a.id);
    if (next > budget) break;
    used = next;
    kept.add(a.id);
  }
  return actions.filter((a) => !kept.has(a.id)).map((a) => a.id);
}
