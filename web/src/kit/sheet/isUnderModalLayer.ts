/**
 * True when a full-window layer (a direct child of the body with the classes "fixed" and
 * "inset-0": a modal dialog) is open and `element` is not inside one of them. Dropdowns and
 * popovers are not such layers.
 */
export function isUnderModalLayer(element: Element | null): boolean {
  for (const child of document.body.children) {
    if (!child.classList.contains('fixed') || !child.classList.contains('inset-0')) continue;
    if (element && child.contains(element)) return false;
    return true;
  }
  return false;
}
