// The seven history tables of an article: the documents and movements that name it, each
// scoped by the article id (the warranty table also by a replacement kind above 0).
import { lowerFirst } from '../../../../utils/lowerFirst';
import { col } from '../col';
import { serverTableConfig } from '../serverTableConfig';
import type { SwitchTableConfig } from '../SwitchTableConfig';
import { historyFilter as f } from './historyFilterSpecs';
import { underGuaranteeCellTemplate } from './underGuaranteeCellTemplate';
import * as coreOps from '../../../../core/ops.generated';

const byArticle = (articleId: string | undefined) => (articleId ? [coreOps.rule('ArticleId', articleId)] : undefined);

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

/** The lines of one kind of sales document: the document's date, number and name, then the line's own figures. */
function documentLineTable(
  id: string,
  labelKey: string,
  entity: string,
  document: string,
  numberField: string,
  figures: [key: string, field: string, width: number][],
  extra: ReturnType<typeof col>[] = [],
) {
  return serverTableConfig({
    id,
    labelKey,
    entity,
    table: {
      columns: [
        col(`${document}.Date`, 'date', 100),
        col(`${document}.${numberField}`, 'text', 110),
        col(`${document}.Name`, 'text', 160),
        col('Label', 'text', 220),
        ...figures.map(([, field, width]) => col(field, 'number', width)),
        ...extra,
      ],
    },
    buildScope: byArticle,
    filterSpecs: f.forEntity(entity, [
      f.date('date', `${document}.Date`),
      f.text(lowerFirst(numberField), `${document}.${numberField}`, document),
      f.text('name', `${document}.Name`, document),
      f.text('label', 'Label', entity),
      ...figures.map(([key, field]) => f.number(key, field)),
    ]),
  });
}

const SALE_FIGURES: [string, string, number][] = [
  ['quantity', 'Quantity', 80],
  ['unitSalePrice', 'UnitSalePrice', 100],
  ['discount', 'Discount', 80],
  ['totalAmount', 'TotalAmount', 100],
];

export const ARTICLE_HISTORY_TABLES: readonly SwitchTableConfig<string | undefined>[] = [
  documentLineTable('factures', 'history.tabs.invoices', 'invoiceLine', 'invoice', 'InvoiceNumber', SALE_FIGURES),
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
    buildScope: (articleId) => (articleId ? [...byArticle(articleId)!, coreOps.rule('UnderGuarantee', 0, { comparisonOp: '>' })] : undefined),
    filterSpecs: appointmentLineFilters,
  }),
  documentLineTable(
    'devis',
    'history.tabs.quotations',
    'quotationLine',
    'quotation',
    'QuotationNumber',
    [
      ['quantity', 'Quantity', 80],
      ['salePrice', 'SalePrice', 100],
      ['discount', 'Discount', 80],
      ['amount', 'Amount', 100],
    ],
    [col('Ordered', 'boolean', 90, { align: 'center' })],
  ),
  documentLineTable('bl', 'history.tabs.deliveryNotes', 'deliveryNoteLine', 'deliveryNote', 'DeliveryNoteNumber', SALE_FIGURES),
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
