export interface TableKeyScope {
  tabActive: boolean;
  container: HTMLElement | null;
  /** Only while the focus is inside the container (sub-tables of sheets, tables without banner). */
  scoped: boolean;
  mode: 'rows' | 'cells';
  editOpen: boolean;
}

function isTextEntry(element: Element | null): boolean {
  if (!element) return false;
  const tag = element.tagName;
  return tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || (element as HTMLElement).isContentEditable;
}

/**
 * Whether a table considers a key press: its tab is active; no modal layer is open unless the
 * table lies inside it; a scoped table only with the focus inside it, another one unless the
 * focus is elsewhere than the page body; never Tab, Enter or Space on a button or a link; and from a text
 * entry only Ctrl+S, or a cell edit's own keys when its editor lies inside the table.
 */
export function acceptsTableKey(event: KeyboardEvent, scope: TableKeyScope): boolean {
  if (!scope.tabActive) return false;
  const { container } = scope;
  // A full-window modal layer (a direct child of the body) stops the keys of every table
  // outside it; a table inside every open layer still responds.
  for (const layer of document.querySelectorAll('body > .fixed.inset-0')) if (!container || !layer.contains(container)) return false;
  const focused = document.activeElement;
  if (container) {
    const inside = focused !== null && container.contains(focused);
    if (scope.scoped && !inside) return false;
    if (!scope.scoped && !inside && focused !== null && focused !== document.body) return false;
  }
  const source = event.target instanceof Element ? event.target : null;
  // On a button or a link (the banner's actions, the pager) Tab moves the focus on and Enter or
  // Space presses it, as everywhere else: the table's own Tab and Enter are for its surface.
  if ((event.key === 'Tab' || event.key === 'Enter' || event.key === ' ') && source?.closest('button, a[href]')) return false;
  if (isTextEntry(source)) {
    const save = (event.ctrlKey || event.metaKey) && (event.key === 's' || event.key === 'S');
    const editInside = scope.mode === 'cells' && scope.editOpen && container !== null && source !== null && container.contains(source);
    if (!save && !editInside) return false;
  }
  return true;
}
