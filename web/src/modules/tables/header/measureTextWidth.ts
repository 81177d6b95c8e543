/**
 * The width of `text` on one line in the font of `like`, measured in a hidden element added
 * to the page and removed at once.
 */
export function measureTextWidth(text: string, like: Element): number {
  const probe = document.createElement('span');
  const style = getComputedStyle(like);
  probe.style.cssText = 'position:absolute;visibility:hidden;white-space:nowrap;left:-10000px;top:0';
  probe.style.font = style.font;
  probe.style.fontSize = style.fontSize;
  probe.style.fontWeight = style.fontWeight;
  probe.style.fontFamily = style.fontFamily;
  probe.style.letterSpacing = style.letterSpacing;
  probe.textContent = text;
  document.body.appendChild(probe);
  const width = probe.getBoundingClientRect().width;
  probe.remove();
  return width;
}
