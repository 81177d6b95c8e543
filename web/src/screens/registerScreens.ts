// Every entity sheet the tabs can show, and the list toolbar actions those screens own. Each
// sheet comes in its own chunk the first time a tab shows it; a list action fetches its code
// when clicked.
import { createElement } from 'react';
import type { EntityRecord, FilterGroup } from '../core/coreTypes';
import { loadScreenTexts } from '../kit/texts/i18n';
import { listActionHandlers } from '../modules/lists/state/listActionHandlers';
import type { TabScreen } from '../modules/tabs/state/TabDescriptor';
import { lazyTabScreen } from '../modules/tabs/utils/lazyTabScreen';
import { registerTabScreen } from '../modules/tabs/utils/tabScreens';
import { installReports } from '../modules/reports/utils/installReports';
import { registerReferenceTableSource } from '../modules/tabs/hooks/useTabNavigation';
import { parameterPageCatalog } from './admin/adminCatalogues';

const sheet = (name: string, load: () => Promise<TabScreen>) => registerTabScreen(name, lazyTabScreen(name, load));

/** The one record of a selection, when exactly one is selected and it has an id. */
const single = (records: EntityRecord[]): EntityRecord | null =>
  records.length === 1 && typeof records[0]!.Id === 'string' && records[0]!.Id !== '' ? records[0]! : null;

/** Tells the user the server does not offer the action named by `key` yet. */
async function notAvailableRun(key: string): Promise<void> {
  const [{ handleUcaOutcome }, i18n] = await Promise.all([import('../kit/outcome/handleUcaOutcome'), import('i18next'), loadScreenTexts()]);
  handleUcaOutcome({ outcome: 'not-implemented' }, { label: i18n.default.t(key) });
}

export function registerScreens(): void {
  // A link to a reference table opens the parameter page there in any window, opened or not.
  registerReferenceTableSource(() => parameterPageCatalog().referenceTables.map((r) => r.entity));
  sheet('LivePreviewPage', async () => (await import('../modules/reports/components/LivePreviewPage')).LivePreviewPage as TabScreen);
  sheet('TemplateCustomizerPage', async () => (await import('../modules/reports/components/TemplateCustomizerPage')).TemplateCustomizerPage as TabScreen);
  installReports();
  sheet('UclViewerPage', async () => (await import('../modules/documentation/components/UclViewerPage')).UclViewerPage as TabScreen);
  sheet('DocumentationPage', async () => (await import('../modules/documentation/components/DocumentationPage')).DocumentationPage as TabScreen);
  sheet('ActionLogPage', async () => (await import('../modules/activityLog/components/ActionLogPage')).ActionLogPage as TabScreen);
  sheet('RelationGraphPage', async () => (await import('../modules/relationGraph/RelationGraphPage')).RelationGraphPage as TabScreen);
  sheet('MessagingPocPage', async () => (await import('../modules/devPreviews/MessagingPocPage')).MessagingPocPage as TabScreen);
  sheet('RightsPocPage', async () => {
    // The preview shows the client sheet, which the screens own and pass in.
    const [{ RightsPocPage }, { ClientSheet }] = await Promise.all([import('../modules/devPreviews/RightsPocPage'), import('./clients/ClientSheet')]);
    return ((props: object) => createElement(RightsPocPage, { ...props, clientSheet: ClientSheet })) as TabScreen;
  });
  sheet('PatchNotesPage', async () => (await import('../modules/documentation/components/PatchNotesPage')).PatchNotesPage as TabScreen);
  sheet('ArticleSheet', async () => (await import('./articles/ArticleSheet')).ArticleSheet as TabScreen);
  sheet('ArticleSupplierSheet', async () => (await import('./suppliers/ArticleSupplierSheet')).ArticleSupplierSheet as TabScreen);
  sheet('TariffSheet', async () => (await import('./tariffs/TariffSheet')).TariffSheet as TabScreen);
  sheet('TypicalEmailContentSheet', async () => (await import('./emailTemplates/TypicalEmailContentSheet')).TypicalEmailContentSheet as TabScreen);
  sheet('VehicleSheet', async () => (await import('./equipment/VehicleSheet')).VehicleSheet as TabScreen);
  sheet('BottleSheet', async () => (await import('./equipment/BottleSheet')).BottleSheet as TabScreen);
  sheet('MeasurementDeviceSheet', async () => (await import('./equipment/MeasurementDeviceSheet')).MeasurementDeviceSheet as TabScreen);
  sheet('MeasurementTypeSheet', async () => (await import('./equipment/MeasurementTypeSheet')).MeasurementTypeSheet as TabScreen);
  sheet('DetectorSheet', async () => (await import('./equipment/DetectorSheet')).DetectorSheet as TabScreen);
  sheet('WasteReceiverSheet', async () => (await import('./equipment/WasteReceiverSheet')).WasteReceiverSheet as TabScreen);
  sheet('PlanningResourcePage', async () => (await import('../modules/planning/components/PlanningResourcePage')).PlanningResourcePage as TabScreen);
  sheet('ParameterPage', async () => (await import('./admin/parameters/ParameterPage')).ParameterPage as TabScreen);
  sheet('ToolsPage', async () => (await import('./admin/tools/ToolsPage')).ToolsPage as TabScreen);
  sheet('AgencySheet', async () => (await import('./agencies/AgencySheet')).AgencySheet as TabScreen);
  sheet('CompanySheet', async () => (await import('./companies/CompanySheet')).CompanySheet as TabScreen);
  sheet('ClientSheet', async () => (await import('./clients/ClientSheet')).ClientSheet as TabScreen);
  sheet('QuotationSheet', async () => (await import('./quotations/QuotationSheet')).QuotationSheet as TabScreen);
  sheet('InvoiceSheet', async () => (await import('./invoices/InvoiceSheet')).InvoiceSheet as TabScreen);
  sheet('ConstructionSiteSheet', async () => (await import('./constructionSites/ConstructionSiteSheet')).ConstructionSiteSheet as TabScreen);
  sheet('DeliveryNoteSheet', async () => (await import('./deliveryNotes/DeliveryNoteSheet')).DeliveryNoteSheet as TabScreen);
  sheet('PaymentReceiptSheet', async () => (await import('./paymentReceipts/PaymentReceiptSheet')).PaymentReceiptSheet as TabScreen);
  sheet('BankSheet', async () => (await import('./banks/BankSheet')).BankSheet as TabScreen);
  sheet('BankDepositSheet', async () => (await import('./bankDeposits/BankDepositSheet')).BankDepositSheet as TabScreen);
  sheet('ContractSheet', async () => (await import('./contracts/ContractSheet')).ContractSheet as TabScreen);
  sheet('ContractTypeSheet', async () => (await import('./installedBase/ContractTypeSheet')).ContractTypeSheet as TabScreen);
  sheet('DeviceSheet', async () => (await import('./installedBase/DeviceSheet')).DeviceSheet as TabScreen);
  sheet('DeviceTypeSheet', async () => (await import('./installedBase/DeviceTypeSheet')).DeviceTypeSheet as TabScreen);
  sheet('SiteSheet', async () => (await import('./installedBase/SiteSheet')).SiteSheet as TabScreen);
  sheet('InstallerSheet', async () => (await import('./installedBase/InstallerSheet')).InstallerSheet as TabScreen);
  sheet('GuaranteeSheet', async () => (await import('./installedBase/GuaranteeSheet')).GuaranteeSheet as TabScreen);
  sheet('ResidenceSheet', async () => (await import('./installedBase/ResidenceSheet')).ResidenceSheet as TabScreen);
  sheet('DeviceCategorySheet', async () => (await import('./installedBase/DeviceCategorySheet')).DeviceCategorySheet as TabScreen);
  sheet('AnomalyModelSheet', async () => (await import('./installedBase/AnomalyModelSheet')).AnomalyModelSheet as TabScreen);
  sheet('CollectiveContractSheet', async () => (await import('./collectiveContracts/CollectiveContractSheet')).CollectiveContractSheet as TabScreen);
  sheet('CollectiveContractServiceSheet', async () => (await import('./collectiveContracts/CollectiveContractServiceSheet')).CollectiveContractServiceSheet as TabScreen);
  sheet('CollectiveContractInterventionSheet', async () => (await import('./collectiveContracts/CollectiveContractInterventionSheet')).CollectiveContractInterventionSheet as TabScreen);
  sheet('MovementSheet', async () => (await import('./stock/MovementSheet')).MovementSheet as TabScreen);
  sheet('PurchaseSheet', async () => (await import('./stock/PurchaseSheet')).PurchaseSheet as TabScreen);
  sheet('SupplierOrderSheet', async () => (await import('./stock/SupplierOrderSheet')).SupplierOrderSheet as TabScreen);
  sheet('SupplierInvoiceSheet', async () => (await import('./stock/SupplierInvoiceSheet')).SupplierInvoiceSheet as TabScreen);
  sheet('AppointmentSheet', async () => (await import('./appointments/AppointmentSheet')).AppointmentSheet as TabScreen);
  sheet('CallSheet', async () => (await import('./appointments/CallSheet')).CallSheet as TabScreen);
  sheet('InterventionTypeSheet', async () => (await import('./interventionTypes/InterventionTypeSheet')).InterventionTypeSheet as TabScreen);
  sheet('ControlTypesPage', async () => (await import('./controlTypes/ControlTypesPage')).ControlTypesPage as TabScreen);
  sheet('PlanningSheet', async () => (await import('./planningCampaigns/PlanningSheet')).PlanningSheet as TabScreen);
  sheet('TechnicianSheet', async () => (await import('./technicians/TechnicianSheet')).TechnicianSheet as TabScreen);
  sheet('SalespersonSheet', async () => (await import('./technicians/SalespersonSheet')).SalespersonSheet as TabScreen);
  sheet('SaleTypeSheet', async () => (await import('./saleTypes/SaleTypeSheet')).SaleTypeSheet as TabScreen);
  sheet('TimeSlotSheet', async () => (await import('./planningSetup/TimeSlotSheet')).TimeSlotSheet as TabScreen);
  sheet('GeographicalAreaSheet', async () => (await import('./planningSetup/GeographicalAreaSheet')).GeographicalAreaSheet as TabScreen);
  sheet('CommentSheet', async () => (await import('./planningSetup/CommentSheet')).CommentSheet as TabScreen);
  sheet('TechnicianUnavailabilitySheet', async () => (await import('./planningSetup/TechnicianUnavailabilitySheet')).TechnicianUnavailabilitySheet as TabScreen);
  sheet('WorkDaySheet', async () => (await import('./planningSetup/WorkDaySheet')).WorkDaySheet as TabScreen);
  sheet('CollectiveContractArticleSheet', async () => (await import('./collectiveContracts/CollectiveContractArticleSheet')).CollectiveContractArticleSheet as TabScreen);

  // "Rechercher un créneau dans le planning" (the appointment list and sheet): the planning opens
  // on the appointment in move mode.
  listActionHandlers.register('appointment', 'searchSlot', async (records) => {
    const appointment = single(records);
    if (appointment) (await import('../modules/planning/utils/openPlanningForAppointment')).openPlanningForAppointment(appointment);
  });
  listActionHandlers.register('article', 'duplicate', async (records) => {
    const article = single(records);
    if (article) await (await import('./articles/duplicateArticle')).duplicateArticle(article);
  });
  // The invoice list's credit note (dated today) and payment receipt, on one selected invoice.
  const invoiceAction = (id: string, run: (commands: typeof import('./invoices/invoiceCommands'), invoice: EntityRecord) => unknown) =>
    listActionHandlers.register('invoice', id, async (records) => {
      const invoice = single(records);
      if (invoice) await run((await Promise.all([import('./invoices/invoiceCommands'), loadScreenTexts()]))[0], invoice);
    });
  invoiceAction('createCreditNote', (c, invoice) => c.createCreditNoteToday(invoice));
  invoiceAction('createPaymentReceipt', (c, invoice) => c.createPaymentReceiptFromInvoice(invoice));
  // Only the invoiceable delivery notes of the selection are sent.
  listActionHandlers.register('deliveryNote', 'invoice', async (records) => {
    if (records.length > 0) await (await Promise.all([import('./deliveryNotes/invoiceDeliveryNotes'), loadScreenTexts()]))[0].invoiceDeliveryNotes(records);
  });
  listActionHandlers.register('invoice', 'sendByEmail', async () => (await import('./invoices/sendInvoiceEmail')).sendInvoiceEmail());
  // What the server does not offer yet says so under the action's own name.
  const notAvailable = (endpoint: string, id: string, key: string) => listActionHandlers.register(endpoint, id, () => notAvailableRun(key));
  listActionHandlers.register('invoice', 'allocateCreditNote', async (records) => {
    if (single(records)) await notAvailableRun('invoiceSheet:actions.allocateCreditNote');
  });
  notAvailable('invoice', 'publishChorus', 'invoiceSheet:actions.publishChorus');
  notAvailable('invoice', 'queryChorus', 'invoiceSheet:actions.queryChorus');
  notAvailable('geographicalArea', 'assignClients', 'geographicalAreaSheet:actions.assignClients');
  // The client list's actions on its selected client, as the client sheet runs them; the
  // geolocation from the list keeps coordinates already there.
  const clientAction = (id: string, run: (actions: typeof import('./clients/clientActions'), client: EntityRecord) => unknown) =>
    listActionHandlers.register('client', id, async (records) => {
      const client = single(records);
      // The client's texts come with the screens' texts, which a list alone may not have fetched.
      if (client) await run((await Promise.all([import('./clients/clientActions'), loadScreenTexts()]))[0], client);
    });
  clientAction('create-call', (a, c) => a.createCallFromClient(c));
  clientAction('create-appointment', (a, c) => a.createAppointmentFromClient(c));
  clientAction('bill-contracts', (a, c) => a.billContractsFromClient(c));
  clientAction('plan-periodic-maintenance', (a, c) => a.planPeriodicMaintenanceFromClient(c));
  clientAction('geolocate', (a, c) => a.geolocateClient(c, false));
  clientAction('reassign-client-data', (a) => a.reassignClientData());
  clientAction('change-occupant', (a) => a.changeOccupant());
  listActionHandlers.register('contract', 'bill', async (records) => {
    const contract = single(records);
    if (contract) await (await Promise.all([import('./contracts/billContract'), loadScreenTexts()]))[0].billContract(contract);
  });
  listActionHandlers.register('contract', 'cancel', async (records) => {
    const contract = single(records);
    if (contract) (await Promise.all([import('./clients/openContractCancellationModal'), loadScreenTexts()]))[0].openContractCancellationModal(String(contract.Id));
  });
  listActionHandlers.register('contract', 'openInvoice', async (records) => {
    const contract = single(records);
    if (contract) (await import('./clients/openContractInvoice')).openContractInvoice(contract);
  });
  listActionHandlers.register('residence', 'addDevice', async (records) => {
    const residence = single(records);
    if (residence) (await Promise.all([import('./installedBase/addDeviceToResidence'), loadScreenTexts()]))[0].addDeviceToResidence(residence);
  });
  listActionHandlers.register('anomaly', 'openClient', async (records) => {
    const anomaly = single(records);
    if (anomaly) (await import('./installedBase/openAnomalyClient')).openAnomalyClient(anomaly);
  });
  // The collective contract list's actions: the device added to the first selected contract's
  // park, one contract duplicated or invoiced, every selected one renewed.
  const collectiveAction = (id: string, run: (actions: typeof import('./collectiveContracts/collectiveContractActions'), records: EntityRecord[]) => unknown) =>
    listActionHandlers.register('collectiveContract', id, async (records) => {
      if (records.length > 0) await run((await Promise.all([import('./collectiveContracts/collectiveContractActions'), loadScreenTexts()]))[0], records);
    });
  collectiveAction('addParcDevice', (a, r) => a.addParcDeviceToCollectiveContract(r[0]!));
  collectiveAction('duplicate', (a, r) => {
    const contract = single(r);
    if (contract) return a.duplicateCollectiveContract(contract);
  });
  collectiveAction('invoice', (a) => a.invoiceCollectiveContract());
  collectiveAction('renew', (a, r) => a.renewCollectiveContracts(r));
  // The quotation's commands, from its sheet's banner as from the list; each reads the quotation
  // as its store holds it.
  for (const id of ['sendByEmail', 'createPaymentReceipt', 'createAdvanceInvoice', 'createAppointment', 'duplicate', 'createDeliveryNote', 'createConstructionSite', 'createFinalInvoice', 'generatePurchases', 'setWorkCompletion'])
    listActionHandlers.register('quotation', id, async (records) => {
      const quotation = single(records);
      if (!quotation) return;
      const [commands] = await Promise.all([import('../modules/quotations/commands/quotationCommandHandlers'), loadScreenTexts()]);
      await commands.QUOTATION_COMMANDS[id]?.(quotation);
    });
  // The stock and purchasing lists' actions; their texts come with the screens' texts.
  const stockAction = <M>(endpoint: string, id: string, load: () => Promise<M>, run: (module: M, records: EntityRecord[], filterTree: FilterGroup | null) => unknown) =>
    listActionHandlers.register(endpoint, id, async (records, context) => {
      await run((await Promise.all([load(), loadScreenTexts()]))[0], records, context.filterTree);
    });
  const markPrepared = () => import('./stock/markMovementsPrepared');
  stockAction('movement', 'markReservationsPrepared', markPrepared, (m, r, tree) => m.markMovementsPrepared(r, tree));
  const purchaseActions = () => import('./stock/purchaseListActions');
  stockAction('purchase', 'requestPriceQuote', purchaseActions, (m, r) => m.requestPriceQuote(r));
  stockAction('purchase', 'generateSupplierOrders', purchaseActions, (m, r) => m.generateSupplierOrders(r));
  stockAction('purchase', 'replenishStock', purchaseActions, (m) => m.replenishStock());
  const orderActions = () => import('./stock/supplierOrderActions');
  stockAction('supplierOrder', 'receive', orderActions, (m, r) => m.receiveSupplierOrder(r));
  stockAction('supplierOrder', 'duplicate', orderActions, (m, r) => (r[0] ? m.duplicateSupplierOrder(r[0]) : undefined));
  stockAction('supplierOrder', 'openDocuments', orderActions, (m) => m.openSupplierOrderDocuments());
  // The appointment list's actions on its selection, as the sheet runs them on one appointment;
  // the call list turns one call into an appointment.
  const appointmentAction = (id: string, run: (actions: typeof import('../modules/planning/utils/appointmentActions'), records: EntityRecord[]) => unknown) =>
    listActionHandlers.register('appointment', id, async (records) => {
      if (records.length > 0) await run((await Promise.all([import('../modules/planning/utils/appointmentActions'), loadScreenTexts()]))[0], records);
    });
  appointmentAction('assignToApp', (a, r) => a.assignToApp(r));
  appointmentAction('validate', (a, r) => a.validateAppointments(r));
  appointmentAction('unvalidate', (a, r) => a.unvalidateAppointments(r));
  appointmentAction('invoiceAndArchive', (a, r) => a.invoiceAndArchive(r));
  // Two run as the sheet's banner does on one appointment.
  for (const id of ['createPaymentReceipt', 'duplicate'])
    listActionHandlers.register('appointment', id, async (records) => {
      const appointment = single(records);
      if (appointment) await (await Promise.all([import('./appointments/appointmentBannerActions'), loadScreenTexts()]))[0].runAppointmentBannerAction(id, appointment);
    });
  appointmentAction('createQuotation', (a, r) => {
    const appointment = single(r);
    if (appointment) return a.createQuotationFromAppointment(appointment);
  });
  // Needs no selection: the first selected appointment, when there is one, gives the defaults.
  listActionHandlers.register('appointment', 'createBulkUnavailabilities', async (records) => {
    (await Promise.all([import('./appointments/openAppointmentDialogs'), loadScreenTexts()]))[0].openBulkUnavailabilitiesFromAppointments(records);
  });
  listActionHandlers.register('call', 'createAppointment', async (records) => {
    const call = single(records);
    if (call) await (await Promise.all([import('./appointments/createAppointmentFromCall'), loadScreenTexts()]))[0].createAppointmentFromCall(call);
  });
  // The planning list opens the periodic and collective generation dialogs, postpones
  // appointments and cancels one campaign.
  listActionHandlers.register('planning', 'generatePeriodic', async () => (await Promise.all([import('./clients/openPeriodicGenerationModal'), loadScreenTexts()]))[0].openPeriodicGenerationModal());
  const collectivePlanning = (run: (m: typeof import('./collectiveContracts/planning/openPlanningModals')) => void) => async () =>
    run((await Promise.all([import('./collectiveContracts/planning/openPlanningModals'), loadScreenTexts()]))[0]);
  listActionHandlers.register('planning', 'generateCollectiveCampaign', collectivePlanning((m) => m.openCollectiveCampaignModal()));
  listActionHandlers.register('planning', 'generateCollectivePeriodic', collectivePlanning((m) => m.openCollectivePeriodicModal()));
  listActionHandlers.register('planning', 'postponeAppointments', async () => (await Promise.all([import('./planningCampaigns/planningActions'), loadScreenTexts()]))[0].openPostponeModal());
  listActionHandlers.register('planning', 'cancel', async (records) => {
    const planning = single(records);
    if (planning) await (await Promise.all([import('./planningCampaigns/planningActions'), loadScreenTexts()]))[0].cancelPlanning(planning);
  });
  // The technician list's actions act on the selected technicians in service.
  const technicianAction = (id: string, run: (actions: typeof import('./technicians/technicianActions'), records: EntityRecord[]) => unknown) =>
    listActionHandlers.register('technician', id, async (records) => {
      if (records.length > 0) await run((await Promise.all([import('./technicians/technicianActions'), loadScreenTexts()]))[0], records);
    });
  technicianAction('createUnavailabilities', (a, r) => a.createTechnicianUnavailabilities(r));
  technicianAction('sendAppParameters', (a, r) => a.sendAppParameters(r.filter((t) => !a.isObsolete(t))));
  listActionHandlers.register('agency', 'duplicate', async (records) => {
    const agency = single(records);
    if (agency) await (await import('./agencies/duplicateAgency')).duplicateAgency(agency);
  });
}
