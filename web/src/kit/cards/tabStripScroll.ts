/** A tab's extent in the strip's scrolled content, in pixels from its start. */
export interface TabExtent {
  left: number;
  right: number;
}

/**
 * Where the strip scrolls to: "next" brings the first tab cut off on the right fully in at
 * the right edge, "previous" goes to the start of the last tab beginning before the visible
 * area, and { reveal } brings one tab into view; null when nothing needs to move.
 */
export function tabStripScroll(
  move: 'next' | 'previous' | { reveal: number },
  tabs: readonly TabExtent[],
  scrollLeft: number,
  clientWidth: number,
): number | null {
  const visibleRight = scrollLeft + clientWidth;
  if (move === 'next') {
    const cut = tabs.find((t) => t.right > visibleRight + 1);
    return cut ? cut.right - clientWidth : null;
  }
  if (move === 'previous') {
    const before = [...tabs].reverse().find((t) => t.left < scrollLeft - 1);
    return before ? before.left : null;
  }
  const tab = tabs[move.reveal];
  if (!tab) return null;
  if (tab.left < scrollLeft) return tab.left;
  if (tab.right > visibleRight) return tab.right - clientWidth;
  return null;
}
