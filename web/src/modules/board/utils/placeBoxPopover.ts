export interface PopoverPlacement {
  left: number;
  top: number;
  maxHeight: number;
  /** Opens under the box (arrow on top) or above it (arrow at the bottom). */
  downwards: boolean;
  /** The arrow's distance from the popover's left edge. */
  arrowLeft: number;
}

const WIDTH = 360;
const MARGIN = 8;
const ROOM_BELOW = 320;
const ARROW_INSET = 16;

/**
 * Where a box's popover opens: 360 px wide, centred on the box and kept 8 px inside the window;
 * downwards when 320 px remain below the box or there is more room below than above, else
 * upwards, its height limited to that room; the arrow points at the box centre, at least
 * 16 px from either edge.
 */
export function placeBoxPopover(box: { left: number; top: number; width: number; height: number }, viewport: { width: number; height: number }): PopoverPlacement {
  const centre = box.left + box.width / 2;
  const left = Math.min(Math.max(MARGIN, centre - WIDTH / 2), Math.max(MARGIN, viewport.width - WIDTH - MARGIN));
  const below = viewport.height - (box.top + box.height) - 2 * MARGIN;
  const above = box.top - 2 * MARGIN;
  const downwards = below >= ROOM_BELOW || below > above;
  const arrowLeft = Math.min(Math.max(ARROW_INSET, centre - left), WIDTH - ARROW_INSET);
  return {
    left,
    top: downwards ? box.top + box.height + MARGIN : box.top - MARGIN,
    maxHeight: Math.max(0, downwards ? below : above),
    downwards,
    arrowLeft,
  };
}
