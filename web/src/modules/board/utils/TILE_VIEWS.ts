// How each indicator tile shows its data (the query and the figures come from the core).
export type TileTone = 'primary' | 'secondary' | 'info' | 'warning' | 'error';

export type TileView =
  | { kind: 'count'; badge: TileTone; valueTone?: 'warning' | 'error' }
  | { kind: 'sum'; field: string; variant: 'hero-violet' | 'hero-pink'; badge: 'year' | 'label' }
  | { kind: 'line'; valueField: string | null; color: string; money: boolean }
  | { kind: 'ring'; palette: 'states' | 'technicians' }
  | { kind: 'unavailable' };

export const TILE_VIEWS: Readonly<Record<string, TileView>> = {
  annualRevenue: { kind: 'sum', field: 'TotalAmountIncludingTax', variant: 'hero-violet', badge: 'year' },
  callsToProcess: { kind: 'count', badge: 'warning', valueTone: 'warning' },
  urgentAppointments: { kind: 'count', badge: 'error', valueTone: 'error' },
  revenueLast30Days: { kind: 'line', valueField: 'TotalAmountIncludingTax', color: '#7c3aed', money: true },
  unbilledQuotations: { kind: 'count', badge: 'info' },
  unassignedAppointments: { kind: 'count', badge: 'warning', valueTone: 'warning' },
  quotationsByState: { kind: 'ring', palette: 'states' },
  unpaidInvoices: { kind: 'sum', field: 'NetToPay', variant: 'hero-pink', badge: 'label' },
  appointmentsByTechnician: { kind: 'ring', palette: 'technicians' },
  quotationsToEstimate: { kind: 'count', badge: 'info' },
  pendingInterventions: { kind: 'count', badge: 'warning', valueTone: 'warning' },
  quotationsLast30Days: { kind: 'line', valueField: null, color: '#0891b2', money: false },
  expiredContracts: { kind: 'count', badge: 'error', valueTone: 'error' },
  outOfStockArticles: { kind: 'count', badge: 'error', valueTone: 'error' },
  appointmentsWithoutDate: { kind: 'count', badge: 'info' },
  unavailableTechnicians: { kind: 'unavailable' },
  quotationsToRelaunch: { kind: 'count', badge: 'warning', valueTone: 'warning' },
  invoicesToTransfer: { kind: 'count', badge: 'secondary' },
  contractsToDeactivate: { kind: 'count', badge: 'error', valueTone: 'error' },
  articlesOnOrder: { kind: 'count', badge: 'info' },
  reservationsToPrepare: { kind: 'count', badge: 'primary' },
  reinforcedFollowupClients: { kind: 'count', badge: 'secondary' },
};
