// Filter fields of the article history tables: dates over a period, numbers with the six
// comparisons, texts suggested from the entity that holds the field, multiselects over a store.
import { DATE_FILTER_DEFAULT_OPERATOR } from '../../filters/DATE_FILTER_DEFAULT_OPERATOR';
import { DATE_FILTER_OPERATORS } from '../../filters/DATE_FILTER_OPERATORS';
import { filterContent } from '../../filters/filterContent';
import type { FilterOperator } from '../../filters/FILTER_OPERATORS';
import type { FilterSpec } from '../../filters/FilterSpec';
import { filterSuggestionsFetcher } from '../filterSuggestionsFetcher';

const NUMBER_OPERATORS: FilterOperator[] = ['=', '>', '<', '>=', '<=', '!='];

export const historyFilter = {
  date: (key: string, fieldName: string): FilterSpec => ({
    key,
    type: 'date',
    fieldName,
    operators: [...DATE_FILTER_OPERATORS],
    defaultOperator: DATE_FILTER_DEFAULT_OPERATOR,
  }),
  number: (key: string, fieldName: string): FilterSpec => ({ key, type: 'number', fieldName, operators: NUMBER_OPERATORS, defaultOperator: '=' }),
  text: (key: string, fieldName: string, suggestionsFrom: string): FilterSpec => ({
    key,
    type: 'text',
    fieldName,
    getSuggestions: filterSuggestionsFetcher(suggestionsFrom),
  }),
  boolean: (key: string, fieldName: string): FilterSpec => ({ key, type: 'boolean', fieldName }),
  multiselect: (key: string, fieldName: string, storeName: string): FilterSpec => ({ key, type: 'multiselect', fieldName, storeName }),
  forEntity: (entity: string, specs: FilterSpec[]) => filterContent.forEntity(entity, specs),
};
