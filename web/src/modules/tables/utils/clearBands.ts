/** Removes the dashed bands painted on a cell. */
export function clearBands(cell: HTMLElement): void {
  cell.style.backgroundImage = '';
  cell.style.backgroundSize = '';
  cell.style.backgroundPosition = '';
  cell.style.backgroundRepeat = '';
}
