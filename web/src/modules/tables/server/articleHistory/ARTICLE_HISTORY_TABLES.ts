// The seven history tables of an article: the documents and movements that name it, each
// scoped by the article id (the warranty table also by a replacement kind above 0).
import { callCore } from '../../../../core/callCore';
import { col } from '../col';
import { serverTableConfig } from '../serverTableConfig';
import type { SwitchTableConfig } from '../SwitchTableConfig';
import { historyFilter as f } from './historyFilterSpecs';
import { underGuaranteeCellTemplate } from './underGuaranteeCellTemplate';

const byArticle = (articleId: string | undefined) => (articleId ? [callCore('rule', 'ArticleId', articleId)] : undefined);

const appointmentLineColumns = [
  col('appointment.StartDatetime', 'date', 130),
  col('appointment.AppointmentNumber', 'text', 110),
  col('Label', 'text', 220),
  col('Quantity', 'number', 80),
  col('UnitNetPrice', 'number', 100),
];

const appointmentLineFilters = f.forEntity('appointmentLine', [
  f.date('date', 'appointment.StartDatetime'),
  f.text('appointmentNumber', 'appointment.AppointmentNumber', 'appointment'),
  f.text('label', 'Label', 'appointmentLine'),
  f.number('quantity', 'Quantity'),
  f.number('unitNetPrice', 'UnitNetPrice'),
  f.boolean('invoice', 'Invoice'),
]);

const documentLineFilters = (entity: string, document: string, numberField: string, numberKey: string, amounts: [string, string][]) =>
  f.forEntity(entity, [
    f.date('date', `${document}.Date`),
    f.text(numberKey, `${document}.${numberField}`, document),
    f.text('name', `${document}.Name`, document),
    f.text('label', 'Label', entity),
    ...amounts.map(([key, field]) => f.number(key, field)),
  ]);

export const ARTICLE_HISTORY_TABLES: readonly SwitchTableConfig<string | undefined>[] = [
  serverTableConfig({
    id: 'factures',
    labelKey: 'history.tabs.invoices',
    entity: 'invoiceLine',
    table: {
      columns: [
        col('invoice.Date', 'date', 100),
        col('invoice.InvoiceNumber', 'text', 110),
        col('invoice.Name', 'text', 160),
        col('Label', 'text', 220),
        col('Quantity', 'number', 80),
        col('UnitSalePrice', 'number', 100),
        col('Discount', 'number', 80),
        col('TotalAmount', 'number', 100),
      ],
    },
    buildScope: byArticle,
    filterSpecs: documentLineFilters('invoiceLine', 'invoice', 'InvoiceNumber', 'invoiceNumber', [
      ['quantity', 'Quantity'],
      ['unitSalePrice', 'UnitSalePrice'],
      ['discount', 'Discount'],
      ['totalAmount', 'TotalAmount'],
    ]),
  }),
  serverTableConfig({
    id: 'interventions',
    labelKey: 'history.tabs.appointments',
    entity: 'appointmentLine',
    table: { columns: [...appointmentLineColumns, col('Invoice', 'boolean', 80, { align: 'center' })] },
    buildScope: byArticle,
    filterSpecs: appointmentLineFilters,
  }),
  serverTableConfig({
    id: 'garantie',
    labelKey: 'history.tabs.warranty',
    entity: 'appointmentLine',
    table: { columns: [...appointmentLineColumns, col('UnderGuarantee', 'text', 130, { cellTemplate: underGuaranteeCellTemplate })] },
    buildScope: (articleId) => (articleId ? [...byArticle(articleId)!, callCore('rule', 'UnderGuarantee', 0, { comparisonOp: '>' })] : undefined),
    filterSpecs: appointmentLineFilters,
  }),
  serverTableConfig({
    id: 'devis',
    labelKey: 'history.tabs.quotations',
    entity: 'quotationLine',
    table: {
      columns: [
        col('quotation.Date', 'date', 100),
        col('quotation.QuotationNumber', 'text', 110),
        col('quotation.Name', 'text', 160),
        col('Label', 'text', 220),
        col('Quantity', 'number', 80),
        col('SalePrice', 'number', 100),
        col('Discount', 'number', 80),
        col('Amount', 'number', 100),
        col('Ordered', 'boolean', 90, { align: 'center' }),
      ],
    },
    buildScope: byArticle,
    filterSpecs: documentLineFilters('quotationLine', 'quotation', 'QuotationNumber', 'quotationNumber', [
      ['quantity', 'Quantity'],
      ['salePrice', 'SalePrice'],
      ['discount', 'Discount'],
      ['amount', 'Amount'],
    ]),
  }),
  serverTableConfig({
    id: 'bl',
    labelKey: 'history.tabs.deliveryNotes',
    entity: 'deliveryNoteLine',
    table: {
      columns: [
        col('deliveryNote.Date', 'date', 100),
        col('deliveryNote.DeliveryNoteNumber', 'text', 110),
        col('deliveryNote.Name', 'text', 160),
        col('Label', 'text', 220),
        col('Quantity', 'number', 80),
        col('UnitSalePrice', 'number', 100),
        col('Discount', 'number', 80),
        col('TotalAmount', 'number', 100),
      ],
    },
    buildScope: byArticle,
    filterSpecs: documentLineFilters('deliveryNoteLine', 'deliveryNote', 'DeliveryNoteNumber', 'deliveryNoteNumber', [
      ['quantity', 'Quantity'],
      ['unitSalePrice', 'UnitSalePrice'],
      ['discount', 'Discount'],
      ['totalAmount', 'TotalAmount'],
    ]),
  }),
  serverTableConfig({
    id: 'mouvements',
    labelKey: 'history.tabs.movements',
    entity: 'movement',
    table: {
      columns: [
        col('Date', 'date', 100),
        col('movementType.Label', 'text', 140),
        col('movementType.Direction', 'text', 60, { align: 'center' }),
        col('Quantity', 'number', 80),
        col('Price', 'number', 100),
        col('Amount', 'number', 100),
        col('depot.Name', 'text', 120),
      ],
    },
    buildScope: byArticle,
    filterSpecs: f.forEntity('movement', [
      f.date('date', 'Date'),
      f.multiselect('movementTypeId', 'MovementTypeId', 'movementType'),
      f.number('quantity', 'Quantity'),
      f.number('price', 'Price'),
      f.number('amount', 'Amount'),
      f.multiselect('depotId', 'DepotId', 'depot'),
    ]),
  }),
  serverTableConfig({
    id: 'achats',
    labelKey: 'history.tabs.purchases',
    entity: 'purchase',
    table: {
      columns: [
        col('Date', 'date', 100),
        col('OrderReference', 'text', 120),
        col('Label', 'text', 220),
        col('Amount', 'number', 80),
        col('TotalPrice', 'number', 100),
        col('Delivered', 'number', 80),
        col('RemainingArticles', 'number', 80),
      ],
    },
    buildScope: byArticle,
    filterSpecs: f.forEntity('purchase', [
      f.date('date', 'Date'),
      f.text('orderReference', 'OrderReference', 'purchase'),
      f.text('label', 'Label', 'purchase'),
      f.number('amount', 'Amount'),
      f.number('totalPrice', 'TotalPrice'),
      f.number('delivered', 'Delivered'),
      f.number('remainingArticles', 'RemainingArticles'),
    ]),
  }),
];
