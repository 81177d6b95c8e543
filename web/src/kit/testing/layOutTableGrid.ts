// The DOM of the component tests does no layout: a shared table's grid is given a size and each
// of its rows a height, as Chromium would lay them out, so that its virtual window draws rows.
export function layOutTableGrid(width: number, height: number, rowHeight = 36): void {
  const own = HTMLElement.prototype.getBoundingClientRect;
  HTMLElement.prototype.getBoundingClientRect = function (this: HTMLElement) {
    if (this.hasAttribute('data-table-grid')) return new DOMRect(0, 0, width, height);
    if (this.tagName === 'TR' && this.hasAttribute('data-index')) return new DOMRect(0, 0, width, rowHeight);
    return own.call(this);
  };
  for (const [name, size] of [['clientHeight', height], ['clientWidth', width]] as const) {
    const base = Object.getOwnPropertyDescriptor(HTMLElement.prototype, name) ?? Object.getOwnPropertyDescriptor(Element.prototype, name);
    Object.defineProperty(HTMLElement.prototype, name, {
      configurable: true,
      get(this: HTMLElement) {
        return this.hasAttribute('data-table-grid') ? size : (base?.get?.call(this) ?? 0);
      },
    });
  }
}
