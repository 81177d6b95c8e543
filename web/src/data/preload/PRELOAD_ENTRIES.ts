/** The reference stores loaded once after sign-in, in this order (label as logged on failure). */
export interface PreloadEntry {
  store: string;
  pageSize: number;
  byUser: boolean;
  label: string;
}

export const PRELOAD_ENTRIES: readonly PreloadEntry[] = Object.freeze([
  { store: 'parameter', pageSize: 500, byUser: false, label: 'paramètres' },
  { store: 'agency', pageSize: 500, byUser: false, label: 'agences' },
  { store: 'userAgency', pageSize: 500, byUser: true, label: 'agences utilisateur' },
  { store: 'technicianRight', pageSize: 500, byUser: false, label: 'droits techniciens' },
  { store: 'userListPreferences', pageSize: 500, byUser: true, label: 'vues utilisateur' },
  { store: 'userFilterPreferences', pageSize: 500, byUser: true, label: 'presets de filtres' },
  { store: 'userConfig', pageSize: 500, byUser: true, label: 'configs utilisateur' },
  { store: 'tariff', pageSize: 200, byUser: false, label: 'tarifs (UCL_CLIENT_039)' },
  { store: 'contractType', pageSize: 200, byUser: false, label: 'types de contrat (UCL_APPOINTMENT_004)' },
  { store: 'analytic', pageSize: 200, byUser: false, label: 'analytiques (défauts par Code)' },
  { store: 'geographicalArea', pageSize: 200, byUser: false, label: 'zones géographiques (UCL_CLIENT_004)' },
  { store: 'advice', pageSize: 200, byUser: false, label: 'conseils (UCL_APPOINTMENT_062)' },
  { store: 'vat', pageSize: 200, byUser: false, label: 'TVA (défauts par taux)' },
  { store: 'timeSlot', pageSize: 200, byUser: false, label: 'tranches horaires (UCL_APPOINTMENT_007)' },
  { store: 'movementType', pageSize: 200, byUser: false, label: 'types de mouvement (UCL_FACTURE_FOURNISSEUR_005)' },
  { store: 'aid', pageSize: 200, byUser: false, label: 'aides (UCL_DEVIS_009)' },
  { store: 'technicianExclusion', pageSize: 200, byUser: false, label: 'exclusions techniciens (UCL_APPOINTMENT_043)' },
]);
