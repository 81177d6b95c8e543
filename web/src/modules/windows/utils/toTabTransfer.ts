import type { TabTransfer } from './TabTransfer';

/** The tab fields a window can pass on; anything else the tab holds stays where it is. */
export interface TransferableTab {
  id: string;
  title: string;
  icon?: unknown;
  props?: unknown;
  closable?: boolean;
}

function jsonCopy(value: unknown): Record<string, unknown> | undefined {
  if (value === undefined || value === null) return undefined;
  try {
    const text = JSON.stringify(value);
    if (text === undefined) return undefined;
    const copy: unknown = JSON.parse(text);
    return copy !== null && typeof copy === 'object' && !Array.isArray(copy) ? (copy as Record<string, unknown>) : undefined;
  } catch {
    // Props that cannot become JSON (cycles, big integers) travel as absent: the receiving
    // window rebuilds them from the tab id.
    return undefined;
  }
}

/** The transfer record of a tab: its props deep-copied through JSON text. */
export function toTabTransfer(tab: TransferableTab): TabTransfer {
  const record: TabTransfer = { id: tab.id, title: tab.title };
  if (typeof tab.icon === 'string') record.icon = tab.icon;
  const props = jsonCopy(tab.props);
  if (props !== undefined) record.props = props;
  if (tab.closable !== undefined) record.closable = tab.closable;
  return record;
}
