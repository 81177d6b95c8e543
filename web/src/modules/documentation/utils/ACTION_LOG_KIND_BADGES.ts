/** The badge class of each kind of action-log entry, as the log's "Action" column shows it. */
export const ACTION_LOG_KIND_BADGES: Readonly<Record<string, string>> = {
  create: 'badge-success',
  update: 'badge-warning',
  delete: 'badge-error',
  undelete: 'badge-info',
  revert: 'badge-info',
  revertCreate: 'badge-info',
  revertAll: 'badge-info',
  revertCells: 'badge-info',
  save: 'badge-primary',
  saveScoped: 'badge-primary',
  saveAll: 'badge-primary',
  wsUpdate: 'badge-accent',
  wsCreate: 'badge-accent',
  wsDelete: 'badge-accent',
  parameterMissing: 'badge-error',
};
