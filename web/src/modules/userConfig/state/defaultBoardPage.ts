import type { BoardCell, NavigationBoardPage } from './NavigationBoardLayout';

type ColumnItem = string | { box: string; modules: string[] };

// Item r of column c sits at (c, r).
const MODULE_COLUMNS: ColumnItem[][] = [
  ['clients', 'sites', 'devices', 'contracts', 'collectiveContracts'],
  ['contractTypes', 'residences', 'installers', 'guarantees', { box: 'parc', modules: ['deviceTypes', 'deviceCategorys'] },
    { box: 'anomalies', modules: ['anomalys', 'anomalyModels'] }],
  ['planning', 'appointments', 'calls', 'technicians', 'workDays', 'plannings'],
  ['controlTypes', 'interventionTypes', 'technicianUnavailabilitys', { box: 'planningParams', modules: ['timeSlots', 'geographicalAreas'] },
    { box: 'equipment', modules: ['measurementDevices', 'measurementTypes', 'detectors', 'wasteReceivers'] },
    { box: 'templates', modules: ['comments', 'typicalEmailContents'] }],
  ['quotations', 'invoices', 'deliveryNotes', 'paymentReceipts', 'constructionSites', 'salespersons'],
  ['saleTypes', 'tariffs', 'banks', 'bankDeposits'],
  ['articles', 'movements', 'purchases', 'supplierOrders', 'supplierInvoices',
    { box: 'suppliers', modules: ['articleSuppliers', 'bottles', 'vehicles'] }],
  ['parameters', 'tools', 'agencys', 'companys'],
  [{ box: 'devTest', modules: ['patch-notes', 'documentation', 'ucl-viewer', 'relation-graph', 'logs'] },
    { box: 'pocs', modules: ['rights-poc', 'messaging-poc'] }],
];
const HIDDEN_MODULES = ['siteClients', 'theme-builder', 'template-customizer', 'accountingEntrys'];

const DASHBOARD_TILES: [string, number, number][] = [
  ['revenueLast30Days', 0, 0], ['quotationsByState', 2, 0], ['appointmentsByTechnician', 4, 0], ['quotationsLast30Days', 6, 0],
  ['annualRevenue', 8, 0], ['callsToProcess', 8, 1], ['unavailableTechnicians', 0, 2], ['urgentAppointments', 2, 2],
  ['unbilledQuotations', 3, 2], ['unassignedAppointments', 4, 2], ['unpaidInvoices', 5, 2], ['quotationsToEstimate', 6, 2],
  ['pendingInterventions', 7, 2], ['expiredContracts', 8, 2], ['outOfStockArticles', 2, 3], ['appointmentsWithoutDate', 3, 3],
  ['quotationsToRelaunch', 4, 3], ['invoicesToTransfer', 5, 3], ['contractsToDeactivate', 6, 3], ['articlesOnOrder', 7, 3],
  ['reservationsToPrepare', 8, 3], ['reinforcedFollowupClients', 0, 4],
];

function moduleHomePage(): NavigationBoardPage {
  const page: NavigationBoardPage = { icons: {}, hiddenIcons: [...HIDDEN_MODULES], tiles: {}, boxes: {} };
  MODULE_COLUMNS.forEach((column, col) =>
    column.forEach((item, row) => {
      if (typeof item === 'string') page.icons[item] = { col, row, bg: null };
      else
        page.boxes[`default-${item.box}`] = {
          col, row, label: '', labelKey: `navigationBoard.boxes.${item.box}`, modules: [...item.modules], bg: null,
        };
    }),
  );
  return page;
}

function dashboardPage(): NavigationBoardPage {
  const everyModule = MODULE_COLUMNS.flat().flatMap((item) => (typeof item === 'string' ? [item] : item.modules));
  const tiles: Record<string, BoardCell> = {};
  for (const [id, col, row] of DASHBOARD_TILES) tiles[id] = { col, row };
  return { icons: {}, hiddenIcons: [...everyModule, ...HIDDEN_MODULES], tiles, boxes: {} };
}

/** A fresh copy of default page n: the module page, the dashboard, and the module page again for n = 2. */
export function defaultBoardPage(n: number): NavigationBoardPage {
  return n === 1 ? dashboardPage() : moduleHomePage();
}
