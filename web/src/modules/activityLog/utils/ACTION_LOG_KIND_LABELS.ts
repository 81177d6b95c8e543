/** The French label of each kind of action-log entry, in the order the "Action" filter offers them. */
export const ACTION_LOG_KIND_LABELS: Readonly<Record<string, string>> = {
  create: 'Création',
  update: 'Modification',
  delete: 'Suppression',
  undelete: 'Annulation suppression',
  revert: 'Annulation',
  revertCreate: 'Annulation création',
  revertAll: 'Annulation totale',
  revertCells: 'Annulation cellules',
  save: 'Sauvegarde',
  saveScoped: 'Sauvegarde scopée',
  saveAll: 'Sauvegarde globale',
  wsUpdate: 'Modif (websocket)',
  wsCreate: 'Création (websocket)',
  wsDelete: 'Suppression (websocket)',
  parameterMissing: 'Paramètre introuvable',
};
