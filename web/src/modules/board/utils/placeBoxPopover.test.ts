import { describe, expect, it } from 'vitest';
import { placeBoxPopover } from './placeBoxPopover';

const viewport = { width: 1200, height: 800 };

describe('box popover placement', () => {
  it.each([
    { name: 'room below: under the box, centred', box: { left: 500, top: 100, width: 150, height: 100 }, expected: { left: 395, top: 208, downwards: true, maxHeight: 584, arrowLeft: 180 } },
    { name: 'near the bottom: above the box', box: { left: 500, top: 600, width: 150, height: 100 }, expected: { left: 395, top: 592, downwards: false, maxHeight: 584, arrowLeft: 180 } },
    { name: 'less than 320 below but more than above: still under it', box: { left: 500, top: 200, width: 150, height: 320 }, expected: { downwards: true, maxHeight: 264 } },
    { name: 'at the left edge: kept 8 px inside, arrow on the box centre', box: { left: 0, top: 100, width: 150, height: 100 }, expected: { left: 8, arrowLeft: 67 } },
    { name: 'at the right edge: kept 8 px inside', box: { left: 1150, top: 100, width: 40, height: 100 }, expected: { left: 832, arrowLeft: 338 } },
    { name: 'a box left of the window: the arrow stays 16 px from the edge', box: { left: -140, top: 100, width: 150, height: 100 }, expected: { left: 8, arrowLeft: 16 } },
  ])('$name', ({ box, expected }) => {
    expect(placeBoxPopover(box, viewport)).toMatchObject(expected);
  });
});
