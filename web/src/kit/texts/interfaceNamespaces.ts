// The 66 namespaces of the interface text tables, grouped by the screens that use them. A
// namespace whose screens are not built yet has no texts so far and answers from French or
// the lookup's default text.
export const INTERFACE_NAMESPACES = [
  'auth',
  'tabs',
  'controls',
  'genericTable', 'user', 'sidebar',
  'clientSheet', 'siteSheet', 'deviceSheet', 'contractSheet', 'collectiveContractSheet', 'contractTypeSheet',
  'deviceTypeSheet', 'deviceCategorySheet', 'residenceSheet', 'installerSheet', 'guaranteeSheet', 'anomalyModelSheet',
  'anomalyList',
  'appointmentSheet', 'planning', 'planningSheet', 'callSheet', 'controlTypesPage', 'interventionTypeSheet',
  'technicianSheet', 'technicianUnavailabilitySheet', 'timeSlotSheet', 'workDaySheet', 'geographicalAreaSheet',
  'commentSheet', 'typicalEmailContentSheet', 'measurementDeviceSheet', 'measurementTypeSheet', 'detectorSheet',
  'wasteReceiverSheet', 'salespersonSheet', 'saleTypeSheet',
  'quotationSheet', 'invoiceSheet', 'deliveryNoteSheet', 'paymentReceiptSheet', 'bankDepositSheet', 'bankSheet',
  'constructionSiteSheet', 'tariffSheet', 'articleSheet', 'articleSupplierSheet', 'vehicleSheet', 'bottleSheet',
  'movementSheet', 'purchaseSheet', 'supplierOrderSheet', 'supplierInvoiceSheet',
  'navigationBoard', 'dashboard', 'parameterPage', 'toolsPage', 'agencySheet', 'companySheet', 'relationGraph',
  'actionLog',
  'livePreview',
  'patchNotes', 'documentation', 'uclViewer',
] as const;
