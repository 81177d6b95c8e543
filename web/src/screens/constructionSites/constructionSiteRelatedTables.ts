// The six tables of a construction site's related documents, each scoped by the site id.
import type { FilterValue } from '../../core/types/sales';
import { col } from '../../modules/tables/server/col';
import { serverTableConfig } from '../../modules/tables/server/serverTableConfig';
import type { SwitchTableConfig } from '../../modules/tables/server/SwitchTableConfig';
import * as coreOps from '../../modules/constructionSites/coreOps';

/** The values of `Appointment.Archived` that select the appointments shown as "RDV" and as "Interventions". */
export const RDV_ARCHIVED = true;
export const INTERVENTION_ARCHIVED = false;

const bySite =
  (...extra: [string, FilterValue][]) =>
  (siteId: string | undefined) =>
    siteId ? [coreOps.rule('ConstructionSiteId', siteId), ...extra.map(([field, value]) => coreOps.rule(field, value))] : undefined;

const appointmentColumns = () => [
  col('StartDatetime', 'date', 110),
  col('AppointmentNumber', 'text', 110),
  col('InterventionReason', 'text', 200),
  col('InterventionTypeId', 'text', 130),
  col('Duration', 'text', 90),
  col('TechnicianId', 'text', 140),
  col('TotalAmountIncludingTax', 'currency', 120),
  col('Validated', 'boolean', 90, { align: 'center' }),
];

/** A table of the site's documents of one entity, labelled `related.<id>`, scoped by the site and by the extra rules. */
const siteTable = (id: string, entity: string, tableEntity: string, columns: ReturnType<typeof col>[], ...extra: [string, FilterValue][]) =>
  serverTableConfig<string | undefined>({
    id,
    labelKey: `related.${id}`,
    entity,
    table: { entity: tableEntity, columns },
    filterSpecs: [],
    buildScope: bySite(...extra),
  });

export const CONSTRUCTION_SITE_RELATED_TABLES: readonly SwitchTableConfig<string | undefined>[] = [
  siteTable('quotations', 'quotation', 'Quotation', [
    col('Date', 'date', 100),
    col('QuotationNumber', 'text', 110),
    col('Name', 'text', 220),
    col('QuotationStateId', 'text', 120),
    col('TotalAmountIncludingTax', 'currency', 120),
    col('CustomerOrder', 'boolean', 90, { align: 'center' }),
    col('OrderDate', 'date', 110),
    col('AmountToInvoice', 'currency', 120),
  ]),
  siteTable('supplierOrders', 'supplierOrder', 'SupplierOrder', [
    col('Date', 'date', 100),
    col('SupplierOrderNumber', 'text', 110),
    col('ArticleSupplierId', 'text', 180),
    col('OrderReference', 'text', 130),
    col('OrderSender', 'text', 120),
    col('TotalPrice', 'currency', 120),
    col('SentToSupplier', 'boolean', 90, { align: 'center' }),
    col('DeliveryDate', 'date', 110),
    col('Finished', 'boolean', 90, { align: 'center' }),
  ]),
  siteTable('movements', 'movement', 'Movement', [
    col('Date', 'date', 100),
    col('ArticleId', 'text', 200),
    col('MovementTypeId', 'text', 130),
    col('QuotationId', 'text', 120),
    col('Quantity', 'number', 90),
    col('Price', 'currency', 110),
    col('Amount', 'currency', 120),
  ]),
  siteTable('appointments', 'appointment', 'Appointment', appointmentColumns(), ['Archived', RDV_ARCHIVED]),
  siteTable('interventions', 'appointment', 'Appointment', appointmentColumns(), ['Archived', INTERVENTION_ARCHIVED]),
  siteTable('invoices', 'invoice', 'Invoice', [
    col('Date', 'date', 100),
    col('InvoiceNumber', 'text', 110),
    col('Name', 'text', 200),
    col('AnalyticId', 'text', 120),
    col('SalespersonId', 'text', 140),
    col('TotalAmountWithoutTax', 'currency', 120),
    col('TotalAmountIncludingTax', 'currency', 120),
    col('PaidAmount', 'currency', 110),
    col('NetToPay', 'currency', 110),
  ]),
];
