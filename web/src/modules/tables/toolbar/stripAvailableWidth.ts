/**
 * The width the strip may take in its banner: the parent's inner width less its other
 * children (a child marked `data-banner-fill` counts the pixels it reserves instead of its
 * width) and less the gaps between all children.
 */
export function stripAvailableWidth(strip: HTMLElement): number {
  const parent = strip.parentElement;
  if (!parent) return Number.POSITIVE_INFINITY;
  const style = getComputedStyle(parent);
  // The client width counts the banner's own padding, which no child may use.
  let width = parent.clientWidth - (parseFloat(style.paddingLeft) || 0) - (parseFloat(style.paddingRight) || 0);
  const children = Array.from(parent.children) as HTMLElement[];
  for (const child of children) {
    if (child === strip) continue;
    const reserve = child.getAttribute('data-banner-fill');
    width -= reserve !== null ? Number(reserve) || 0 : child.getBoundingClientRect().width;
  }
  const gap = parseFloat(style.columnGap) || 0;
  return width - gap * Math.max(0, children.length - 1);
}
