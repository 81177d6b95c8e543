/**
 * A tab as it travels between windows: plain data only, so it survives a broadcast channel.
 * The receiving window rebuilds the screen from the id; an icon travels only as a name.
 */
export interface TabTransfer {
  id: string;
  title: string;
  icon?: string;
  props?: Record<string, unknown>;
  closable?: boolean;
}
