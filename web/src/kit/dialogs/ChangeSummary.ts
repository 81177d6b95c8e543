/** The records a save-or-discard box lists, as display texts, by kind of change. */
export interface ChangeSummary {
  created?: string[];
  modified?: string[];
  deleted?: string[];
}
