// The column sets of the collective contract's tables, all read-only.
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import { currencyCellTemplate } from '../../modules/tables/cells/currencyCellTemplate';
import { dateCellTemplate } from '../../modules/tables/cells/dateCellTemplate';
import { columnFactories } from '../../modules/tables/columns/columnFactories';
import type { ColumnDefinition } from '../../modules/tables/columns/ColumnDefinition';
import { tableConfigService } from '../../modules/tables/config/tableConfigService';
import { currentPriceCellTemplate } from './currentPriceCellTemplate';

const { textCol, numberCol, dateCol, currencyCol } = columnFactories;
const ro = { editable: false } as const;
const left = { ...ro, align: 'left' } as const;

function catalogue(entity: string, columns: ColumnDefinition[]): ListCatalog {
  return { entity, columns, defaultView: { columns: columns.map((c) => c.key) } };
}

export const servicesCatalogue = catalogue('collectiveContractService', [
  textCol('ManagementUnit.Label', { ...left, width: 140 }),
  textCol('Reference', { ...left, width: 110 }),
  textCol('ServiceName', { ...left, width: 260 }),
  numberCol('Quantity', { ...ro, width: 70 }),
  numberCol('InitialPrice', { ...ro, width: 100 }),
  currencyCol('TotalAmount', { ...ro, width: 110, cellTemplate: currencyCellTemplate }),
]);

export const deadlinesCatalogue = catalogue('collectiveContractDeadline', [
  dateCol('Deadline', { ...ro, width: 100, cellTemplate: dateCellTemplate }),
  dateCol('StartDate', { ...ro, width: 100, cellTemplate: dateCellTemplate }),
  dateCol('EndDate', { ...ro, width: 100, cellTemplate: dateCellTemplate }),
  numberCol('AnnualPrice', { ...ro, width: 100 }),
  numberCol('Quantity', { ...ro, width: 80 }),
  numberCol('ReviewedPrice', { ...ro, width: 100 }),
  textCol('Invoice.InvoiceNumber', { ...left, width: 110 }),
]);

/**
 * The catalogue with each column read through a key ("ManagementUnit.Label") headed by the
 * label of that key on the entity ("Unité de gestion"), in the interface language: the
 * campaign's own words for the record it names, not the target's entity and field names.
 */
export function headedByKeys(source: ListCatalog): ListCatalog {
  const entity = source.entity ?? '';
  return {
    ...source,
    columns: source.columns.map((c) => {
      const dot = c.key.indexOf('.');
      return dot < 0 || c.alias ? c : { ...c, alias: tableConfigService.getColumnHeaderLabel(entity, `${c.key.slice(0, dot)}Id`) };
    }),
  };
}

export const campaignsCatalogue = catalogue('collectiveContractIntervention', [
  textCol('ManagementUnit.Label', { ...left, width: 140 }),
  textCol('InterventionType.Label', { ...left, width: 180 }),
  numberCol('Number', { ...ro, width: 80 }),
  textCol('Month', { ...left, width: 110 }),
  textCol('Week', { ...left, width: 110 }),
  textCol('Day', { ...left, width: 110 }),
  textCol('Technician.Name', { ...left, width: 140 }),
]);

export const priceListCatalogue = catalogue('collectiveContractArticle', [
  textCol('Article.Reference', { ...left, width: 120 }),
  textCol('CollectiveContractArticleName', { ...left, width: 280 }),
  textCol('ArticleReferenceFromClient', { ...left, width: 130 }),
  numberCol('CurrentPrice', { ...ro, width: 110, sortable: false, cellTemplate: currentPriceCellTemplate }),
]);

export const documentsCatalogue = catalogue('document', [
  textCol('Name', { ...left, width: 220 }),
  textCol('FileName', { ...left, width: 220 }),
  dateCol('CreatedAt', { ...ro, width: 110, cellTemplate: dateCellTemplate }),
  numberCol('FileSize', { ...ro, width: 90 }),
  textCol('Description', { ...left, width: 260 }),
]);
