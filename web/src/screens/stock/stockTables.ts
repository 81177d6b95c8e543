// The movement tables of the purchase, supplier order and supplier invoice sheets: their
// columns (read-only) over the movement list's filters.
import { col } from '../../modules/tables/server/col';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import type { ListFilterCatalog } from '../../modules/lists/utils/ListFilterCatalog';
import { tableConfigService } from '../../modules/tables/config/tableConfigService';

let movementFilters: ListFilterCatalog | undefined;

/**
 * Every filter of the movement list, with its conversions (the quick filters, the client's
 * name): the sheets' movement tables have no view to pick more, so all are offered at once.
 */
export function sheetMovementFilters(): ListFilterCatalog {
  if (!movementFilters) {
    const config = tableConfigService.loadFilterConfig('movement');
    movementFilters = { specs: config?.specs ?? [], conversions: config?.conversions ?? {} };
  }
  return movementFilters;
}

const fk = (key: string, width: number, sortField: string) => col(key, 'text', width, { sortField });
const bool = (key: string, width: number) => col(key, 'boolean', width, { align: 'center' });

/** The movements of an article, on the purchase sheet. */
export const ARTICLE_MOVEMENTS: ListCatalog = {
  entity: 'Movement',
  columns: [
    col('Date', 'date', 100), col('movementType.Label', 'text', 140), col('movementType.Direction', 'text', 60, { align: 'center' }),
    col('Quantity', 'number', 80), col('Price', 'currency', 100), col('Amount', 'currency', 100), col('articleSupplier.Name', 'text', 140),
    col('depot.Name', 'text', 120),
  ],
};

/** The movements of a supplier order. */
export const ORDER_MOVEMENTS: ListCatalog = {
  entity: 'Movement',
  columns: [
    col('Date', 'date', 100), col('article.Reference', 'text', 110), col('analytic.Code', 'text', 90), col('Designation', 'text', 200),
    col('articleSupplier.Name', 'text', 130), col('movementType.Label', 'text', 140), bool('Reserved', 90), bool('PreparedReservation', 90),
    col('Quantity', 'number', 80), col('Price', 'currency', 100), col('Amount', 'currency', 100), col('SupplierDeliveryNoteReference', 'text', 110),
    col('invoice.InvoiceNumber', 'text', 110), col('Label', 'text', 130), col('siteClient.client.Reference', 'text', 100),
    col('siteClient.client.physicalEntity.LastName', 'text', 140), col('siteClient.client.legalEntity.Name', 'text', 140),
    col('appointment.AppointmentNumber', 'text', 100), col('constructionSite.ConstructionSiteNumber', 'text', 100),
    col('quotation.QuotationNumber', 'text', 100), col('agency.Name', 'text', 110),
  ],
};

/** The incoming movements of the invoice's supplier not billed yet. */
export const UNBILLED_MOVEMENTS: ListCatalog = {
  entity: 'Movement',
  columns: [
    col('article.Reference', 'text', 120), col('analytic.Code', 'text', 110), col('Designation', 'text', 260), col('Quantity', 'number', 80),
    col('Price', 'currency', 100), col('Amount', 'currency', 110), fk('SupplierOrderId', 110, 'supplierOrder.SupplierOrderNumber'),
  ],
};
