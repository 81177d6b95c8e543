import type { PopupPlacement } from './PopupPlacement';

export interface PopupGeometry {
  trigger: { top: number; bottom: number; left: number; right: number };
  viewport: { width: number; height: number };
  popupWidth: number;
  popupHeight: number;
  gap: number;
  horizontalAlign: 'left' | 'right';
}

const MARGIN = 10;

/**
 * Below the trigger when the popup and the gap fit there, else above when they fit there,
 * else on the side with more room; kept 10 px inside the window. Upwards the popup's bottom
 * sits `gap` pixels above the trigger, so a shorter list stays against it.
 */
export function computePopupPosition(g: PopupGeometry): PopupPlacement {
  const { trigger, viewport, popupWidth, popupHeight, gap } = g;
  const below = viewport.height - trigger.bottom;
  const above = trigger.top;
  const needed = popupHeight + gap;
  const direction = below >= needed ? 'down' : above >= needed ? 'up' : above > below ? 'up' : 'down';
  let left = g.horizontalAlign === 'right' ? trigger.right - popupWidth : trigger.left;
  left = Math.max(MARGIN, Math.min(left, viewport.width - popupWidth - MARGIN));
  if (direction === 'down') {
    const top = trigger.bottom + gap;
    return { top, left, direction, style: { top, left } };
  }
  const top = Math.max(MARGIN, trigger.top - gap - popupHeight);
  const bottom = viewport.height - trigger.top + gap;
  return { top, left, direction, style: { bottom, left } };
}
