/** One line of the action log: a store edit, save, revert, hub change or rule step. */
export interface ActionLogEntry {
  Id: number;
  /** The entry this one hangs under, or null for a root entry. */
  ParentId: number | null;
  Position: number;
  /** ISO text of the moment it was pushed. */
  timestamp: string;
  /** Local time "HH:MM:SS". */
  timeLabel: string;
  entityName?: string;
  itemId?: string;
  itemDisplay?: string;
  action?: string;
  changes?: unknown;
  source?: string;
  ruleName?: string;
  triggerEntity?: string;
  triggerField?: string;
  details?: unknown;
  /** How many records a revertAll or saveAll root counts: its summary is drawn from it in the page's language. */
  count?: number;
}

/** What a caller gives: the log numbers and stamps the entry itself. */
export type NewActionLogEntry = Omit<ActionLogEntry, 'Id' | 'Position' | 'timestamp' | 'timeLabel' | 'ParentId'> & {
  ParentId?: number | null;
};
