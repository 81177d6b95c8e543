import { describe, expect, it } from 'vitest';
import { placeTooltip } from './TooltipLayer';

const viewport = { width: 1000, height: 600 };
const size = { width: 200, height: 30 };

describe('tooltip placement', () => {
  it.each([
    { name: 'below, centred', anchor: { left: 400, top: 100, bottom: 130, width: 100 }, at: { left: 350, top: 138 } },
    { name: 'above near the bottom', anchor: { left: 400, top: 560, bottom: 590, width: 100 }, at: { left: 350, top: 522 } },
    { name: 'kept 4 px inside on the left', anchor: { left: 0, top: 100, bottom: 130, width: 40 }, at: { left: 4, top: 138 } },
    { name: 'kept 4 px inside on the right', anchor: { left: 980, top: 100, bottom: 130, width: 20 }, at: { left: 796, top: 138 } },
    { name: 'below when there is no room above', anchor: { left: 400, top: 20, bottom: 590, width: 100 }, at: { left: 350, top: 598 } },
  ])('$name', ({ anchor, at }) => {
    expect(placeTooltip(anchor, size, viewport)).toEqual(at);
  });
});
