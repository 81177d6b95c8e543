import type { DashedBands } from './dashedBands';

/** Lays the bands on the cell's inline style. */
export function paintBands(cell: HTMLElement, bands: DashedBands): void {
  cell.style.backgroundImage = bands.backgroundImage;
  cell.style.backgroundSize = bands.backgroundSize;
  cell.style.backgroundPosition = bands.backgroundPosition;
  cell.style.backgroundRepeat = bands.backgroundRepeat;
}
