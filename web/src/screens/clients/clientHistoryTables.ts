// The history tables of a client (and of a site, which reuses them): one read-only server
// table per kind of document, scoped by the client, with its columns and filters.
import type { FilterSpec } from '../../modules/tables/filters/FilterSpec';
import { historyFilter as f } from '../../modules/tables/server/articleHistory/historyFilterSpecs';
import { col } from '../../modules/tables/server/col';
import { serverTableConfig } from '../../modules/tables/server/serverTableConfig';
import type { SwitchTableConfig } from '../../modules/tables/server/SwitchTableConfig';
import * as coreOps from '../../modules/clientPanels/coreOps';

type Column = ReturnType<typeof col>;
const bool = (key: string, width: number) => col(key, 'boolean', width, { align: 'center' });
const fk = (key: string, width: number, sortField: string) => col(key, 'text', width, { sortField });
const agency = (width: number) => fk('AgencyId', width, 'agency.Name');
const invoiceRef = () => col('InvoiceId', 'text', 100, { sortField: 'invoice.InvoiceNumber', relation: { targetStore: 'invoice' } });

/** The client scope of most tables: the documents of the client's links. */
export const byClientLinks = (clientId: string | undefined) => (clientId ? [coreOps.rule('siteClient.ClientId', clientId)] : undefined);
const byField = (field: string) => (id: string | undefined) => (id ? [coreOps.rule(field, id)] : undefined);

const PAYMENT_TYPES = ['B', 'C', 'E', 'P', 'R', 'T', 'V'];

export const CLIENT_HISTORY_COLUMNS: Record<string, Column[]> = {
  encaissements: [
    col('Date', 'date', 100), col('Type', 'text', 80), col('ClientBank', 'text', 110), col('ChequeNumber', 'text', 110),
    col('Amount', 'number', 100), col('RemainingAmount', 'number', 100), bool('Cancelled', 70),
    col('BankDepositId', 'number', 100, { align: 'left' }), agency(120), bool('ForContract', 70), bool('CeePaid', 70), bool('AnahPaid', 70),
  ],
  encaissementsDetail: [
    col('invoice.InvoiceNumber', 'text', 110), col('quotation.QuotationNumber', 'text', 110), col('appointment.AppointmentNumber', 'text', 110),
    col('Amount', 'number', 100), col('Gap', 'text', 80),
  ],
  factures: [
    col('Date', 'date', 100), col('InvoiceNumber', 'text', 110), col('Name', 'text', 160), col('siteClient.site.Name', 'text', 130),
    col('TotalAmountWithoutTax', 'number', 100), col('TotalAmountIncludingTax', 'number', 100), col('NetToPay', 'number', 100),
    col('PaidAmount', 'number', 100), col('ReminderNumber', 'number', 80), bool('FinancingPaid', 80), agency(120),
  ],
  facturesDetail: [
    col('paymentReceipt.Date', 'date', 100), col('paymentReceipt.Type', 'text', 80), col('paymentReceipt.ClientBank', 'text', 110),
    col('paymentReceipt.ChequeNumber', 'text', 110), col('paymentReceipt.Amount', 'number', 100), col('Amount', 'number', 100),
    col('paymentReceipt.RemainingAmount', 'number', 100), bool('paymentReceipt.Cancelled', 70),
    col('paymentReceipt.BankDepositId', 'number', 100, { align: 'left' }), bool('paymentReceipt.ForContract', 70),
    bool('paymentReceipt.CeePaid', 70), bool('paymentReceipt.AnahPaid', 70),
  ],
  interventions: [
    col('StartDatetime', 'date', 130), col('Duration', 'number', 70), col('AppointmentNumber', 'text', 100),
    fk('InterventionTypeId', 120, 'interventionType.Label'), col('InterventionReason', 'text', 140), fk('TechnicianId', 110, 'technician.Name'),
    fk('DeviceTypeId', 110, 'deviceType.Label'), col('TotalAmountIncludingTax', 'number', 90), bool('ClientAbsent', 65), bool('NotCompleted', 70),
    fk('AppointmentStateId', 100, 'appointmentState.Label'),
    col('ClientInvoiceId', 'text', 100, { sortField: 'invoice.InvoiceNumber', relation: { targetStore: 'invoice' } }), agency(110),
  ],
  articles: [
    col('Type', 'text', 55), col('appointment.StartDatetime', 'date', 100), col('appointment.technician.Name', 'text', 110),
    fk('ArticleId', 100, 'article.Reference'), col('Label', 'text', 180), col('Quantity', 'number', 70), col('TotalAmount', 'number', 90),
    bool('Invoice', 65), col('appointment.agency.Name', 'text', 110),
  ],
  devis: [
    col('Date', 'date', 100), col('QuotationNumber', 'text', 100), fk('ConstructionSiteId', 100, 'constructionSite.Label'), col('Name', 'text', 130),
    fk('SaleTypeId', 90, 'saleType.Label'), col('Description', 'text', 150), fk('QuotationStateId', 90, 'quotationState.Label'),
    col('TotalAmountExcludingTax', 'number', 90), col('TotalAmountIncludingTax', 'number', 90), invoiceRef(), col('EmailDate', 'date', 100), agency(110),
  ],
  bl: [
    col('Date', 'date', 100), col('DeliveryNoteNumber', 'text', 110), col('TotalAmountExcludingTax', 'number', 100),
    col('TotalAmountIncludingTax', 'number', 100), invoiceRef(), agency(120),
  ],
  mouvements: [
    col('Date', 'date', 100), fk('ArticleId', 100, 'article.Reference'), col('article.Label', 'text', 150), fk('ArticleSupplierId', 120, 'articleSupplier.Name'),
    fk('MovementTypeId', 120, 'movementType.Label'), col('movementType.Direction', 'text', 55, { align: 'center' }), col('Quantity', 'number', 70),
    col('Price', 'number', 80), col('Amount', 'number', 80), agency(110),
  ],
  achats: [
    col('Date', 'date', 100), fk('ArticleId', 100, 'article.Reference'), col('Label', 'text', 150), col('OrderReference', 'text', 100),
    col('ArticleReferenceFromSupplier', 'text', 100), col('Amount', 'number', 70), col('TotalPrice', 'number', 80), col('Delivered', 'number', 60),
    col('RemainingArticles', 'number', 60), agency(110),
  ],
  appels: [
    col('CallDateTime', 'date', 130), fk('CallTypeId', 100, 'callType.Label'), col('Object', 'text', 200), fk('TechnicianId', 120, 'technician.Name'),
    col('Answer', 'text', 200), bool('Processed', 70),
  ],
  contrats: [
    col('ContractNumber', 'text', 100), col('SubscriptionDate', 'date', 100), col('Deadline', 'date', 100), col('AmountIncludingTax', 'number', 90),
    bool('MaintenanceDone', 75), fk('ContractTypeId', 110, 'contractType.Label'), bool('Active', 55), col('CancellationDate', 'date', 100),
    fk('CancellationReasonId', 110, 'cancellationReason.Label'), col('Information', 'text', 140),
  ],
  courriers: [col('Date', 'date', 100), col('Type', 'text', 80), bool('ByEmail', 70), col('Model', 'text', 160), col('SenderUserId', 'text', 120)],
  ecritures: [
    col('SourceKey', 'text', 120), col('JournalCode', 'text', 90), col('Flow', 'text', 120), col('CreationUserName', 'text', 100),
    col('SourceDate', 'date', 100), col('EntryDate', 'date', 100), col('AccountNumber', 'text', 100), col('AccountLabel', 'text', 140),
    col('AuxiliaryAccountNumber', 'text', 100), col('AuxiliaryAccountLabel', 'text', 140), col('EntryType', 'text', 100),
    col('DocumentReference', 'text', 110), col('DocumentDate', 'date', 100), col('VatCode', 'text', 80), col('AssociatedVat', 'text', 90),
    col('EntryLabel', 'text', 180), fk('AnalyticId', 110, 'analytic.Code'), col('Amount', 'currency', 100), col('Direction', 'text', 60, { align: 'center' }),
    col('ValidationDate', 'date', 100), col('Balance', 'currency', 100), col('InsertDate', 'date', 100), col('InsertBatch', 'text', 110),
  ],
};

const s = (key: string, field: string, entity: string) => f.text(key, field, entity);
const n = (...pairs: [string, string][]) => pairs.map(([key, field]) => f.number(key, field));

export const CLIENT_HISTORY_FILTERS: Record<string, FilterSpec[]> = {
  encaissements: f.forEntity('paymentReceipt', [
    f.date('date', 'Date'),
    {
      key: 'type',
      type: 'multiselect',
      fieldName: 'Type',
      options: PAYMENT_TYPES.map((v) => ({ value: v, labelKey: `paymentReceiptSheet:types.${v}` })),
    },
    s('chequeNumber', 'ChequeNumber', 'paymentReceipt'),
    ...n(['amount', 'Amount'], ['remainingAmount', 'RemainingAmount']),
    f.boolean('cancelled', 'Cancelled'),
    f.boolean('forContract', 'ForContract'),
    f.multiselect('agencyId', 'AgencyId', 'agency'),
  ]),
  factures: f.forEntity('invoice', [
    f.date('date', 'Date'), s('invoiceNumber', 'InvoiceNumber', 'invoice'), s('name', 'Name', 'invoice'),
    ...n(['totalAmountWithoutTax', 'TotalAmountWithoutTax'], ['totalAmountIncludingTax', 'TotalAmountIncludingTax'], ['netToPay', 'NetToPay'], ['paidAmount', 'PaidAmount'], ['reminderNumber', 'ReminderNumber']),
    f.boolean('financingPaid', 'FinancingPaid'), f.multiselect('agencyId', 'AgencyId', 'agency'),
  ]),
  interventions: f.forEntity('appointment', [
    f.date('startDatetime', 'StartDatetime'), s('appointmentNumber', 'AppointmentNumber', 'appointment'), f.number('duration', 'Duration'),
    f.multiselect('interventionTypeId', 'InterventionTypeId', 'interventionType'), s('interventionReason', 'InterventionReason', 'appointment'),
    f.multiselect('technicianId', 'TechnicianId', 'technician'), f.multiselect('deviceTypeId', 'DeviceTypeId', 'deviceType'),
    f.number('totalAmountIncludingTax', 'TotalAmountIncludingTax'), f.boolean('clientAbsent', 'ClientAbsent'), f.boolean('notCompleted', 'NotCompleted'),
    f.multiselect('appointmentStateId', 'AppointmentStateId', 'appointmentState'), f.multiselect('agencyId', 'AgencyId', 'agency'),
  ]),
  articles: f.forEntity('appointmentLine', [
    { key: 'type', type: 'multiselect', fieldName: 'Type', options: ['P', 'E', 'M', 'D'].map((v) => ({ value: v, labelKey: `lines:types.${v}`, labelFr: v })) },
    s('label', 'Label', 'appointmentLine'), ...n(['quantity', 'Quantity'], ['totalAmount', 'TotalAmount']), f.boolean('invoice', 'Invoice'),
  ]),
  devis: f.forEntity('quotation', [
    f.date('date', 'Date'), s('quotationNumber', 'QuotationNumber', 'quotation'), s('name', 'Name', 'quotation'),
    f.multiselect('constructionSiteId', 'ConstructionSiteId', 'constructionSite'), f.multiselect('saleTypeId', 'SaleTypeId', 'saleType'),
    f.multiselect('quotationStateId', 'QuotationStateId', 'quotationState'), s('description', 'Description', 'quotation'),
    ...n(['totalAmountExcludingTax', 'TotalAmountExcludingTax'], ['totalAmountIncludingTax', 'TotalAmountIncludingTax']),
    f.date('emailDate', 'EmailDate'), f.multiselect('agencyId', 'AgencyId', 'agency'),
  ]),
  bl: f.forEntity('deliveryNote', [
    f.date('date', 'Date'), s('deliveryNoteNumber', 'DeliveryNoteNumber', 'deliveryNote'),
    ...n(['totalAmountExcludingTax', 'TotalAmountExcludingTax'], ['totalAmountIncludingTax', 'TotalAmountIncludingTax']),
    f.multiselect('agencyId', 'AgencyId', 'agency'),
  ]),
  mouvements: f.forEntity('movement', [
    f.date('date', 'Date'), f.multiselect('articleId', 'ArticleId', 'article'), f.multiselect('articleSupplierId', 'ArticleSupplierId', 'articleSupplier'),
    f.multiselect('movementTypeId', 'MovementTypeId', 'movementType'), ...n(['quantity', 'Quantity'], ['price', 'Price'], ['amount', 'Amount']),
    f.multiselect('agencyId', 'AgencyId', 'agency'),
  ]),
  achats: f.forEntity('purchase', [
    f.date('date', 'Date'), f.multiselect('articleId', 'ArticleId', 'article'), s('orderReference', 'OrderReference', 'purchase'), s('label', 'Label', 'purchase'),
    ...n(['amount', 'Amount'], ['totalPrice', 'TotalPrice'], ['delivered', 'Delivered'], ['remainingArticles', 'RemainingArticles']),
    f.multiselect('agencyId', 'AgencyId', 'agency'),
  ]),
  appels: f.forEntity('call', [
    f.date('callDateTime', 'CallDateTime'), f.multiselect('callTypeId', 'CallTypeId', 'callType'), s('object', 'Object', 'call'),
    f.multiselect('technicianId', 'TechnicianId', 'technician'), { key: 'answer', type: 'text', fieldName: 'Answer' }, f.boolean('processed', 'Processed'),
  ]),
  contrats: f.forEntity('contract', [
    s('contractNumber', 'ContractNumber', 'contract'), f.date('subscriptionDate', 'SubscriptionDate'), f.date('deadline', 'Deadline'),
    f.number('amountIncludingTax', 'AmountIncludingTax'), f.boolean('maintenanceDone', 'MaintenanceDone'),
    f.multiselect('contractTypeId', 'ContractTypeId', 'contractType'), f.boolean('active', 'Active'), f.date('cancellationDate', 'CancellationDate'),
    f.multiselect('cancellationReasonId', 'CancellationReasonId', 'cancellationReason'), s('information', 'Information', 'contract'),
  ]),
  // The accounting entries' own filter list; the client filter stays hidden, the tab being the client's.
  ecritures: f.forEntity('accountingEntry', [
    f.date('entryDate', 'EntryDate'), s('accountNumber', 'AccountNumber', 'accountingEntry'), s('entryType', 'EntryType', 'accountingEntry'),
    s('documentReference', 'DocumentReference', 'accountingEntry'), s('flow', 'Flow', 'accountingEntry'),
    f.multiselect('analyticId', 'AnalyticId', 'analytic'), { ...f.multiselect('clientId', 'ClientId', 'client'), visible: false },
  ]),
  courriers: f.forEntity('mail', [
    f.date('date', 'Date'), s('type', 'Type', 'mail'), f.boolean('byEmail', 'ByEmail'), s('model', 'Model', 'mail'), s('senderUser', 'SenderUserId', 'mail'),
  ]),
};

const table = (id: string, labelKey: string, entity: string, catalogueEntity: string, buildScope = byClientLinks, filters: string = id) =>
  serverTableConfig<string | undefined>({
    id,
    labelKey,
    entity,
    table: { entity: catalogueEntity, columns: CLIENT_HISTORY_COLUMNS[id]! },
    buildScope,
    filterSpecs: CLIENT_HISTORY_FILTERS[filters] ?? [],
  });

/** The master and detail tables of the receipts and invoices tabs. */
export const PAYMENT_RECEIPTS_TABLE = table('encaissements', 'history.tabs.payments', 'paymentReceipt', 'PaymentReceipt', byField('ClientId'));
export const RECEIPT_ALLOCATIONS_TABLE = serverTableConfig<string | undefined>({
  id: 'encaissementsDetail',
  labelKey: 'history.tabs.payments',
  entity: 'paymentReceiptDetail',
  table: { entity: 'PaymentReceiptDetail', columns: CLIENT_HISTORY_COLUMNS.encaissementsDetail! },
  buildScope: byField('PaymentReceiptId'),
  filterSpecs: [],
});
export const INVOICES_TABLE = table('factures', 'history.tabs.invoices', 'invoice', 'Invoice');
export const INVOICE_ALLOCATIONS_TABLE = serverTableConfig<string | undefined>({
  id: 'facturesDetail',
  labelKey: 'history.tabs.invoices',
  entity: 'paymentReceiptDetail',
  table: { entity: 'PaymentReceiptDetail', columns: CLIENT_HISTORY_COLUMNS.facturesDetail! },
  buildScope: byField('InvoiceId'),
  filterSpecs: [],
});

/** The plain server tables of the history, in the order of their tabs; the accounting entries are asked for apart. */
export const CLIENT_HISTORY_TABLES: readonly SwitchTableConfig<string | undefined>[] = [
  table('interventions', 'history.tabs.appointments', 'appointment', 'Appointment'),
  table('articles', 'history.tabs.articles', 'appointmentLine', 'AppointmentLine', byField('appointment.siteClient.ClientId')),
  table('devis', 'history.tabs.quotations', 'quotation', 'Quotation'),
  table('bl', 'history.tabs.deliveryNotes', 'deliveryNote', 'DeliveryNote'),
  table('mouvements', 'history.tabs.movements', 'movement', 'Movement'),
  table('achats', 'history.tabs.purchases', 'purchase', 'Purchase'),
  table('appels', 'history.tabs.calls', 'call', 'Call'),
  table('contrats', 'history.tabs.contracts', 'contract', 'Contract'),
  table('courriers', 'history.tabs.mails', 'mail', 'Mail'),
];

export const ACCOUNTING_ENTRIES_TABLE = table('ecritures', 'history.tabs.accountingEntries', 'accountingEntry', 'AccountingEntry', byField('ClientId'));
