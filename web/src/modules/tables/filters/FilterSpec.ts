import type { FilterOperator } from './FILTER_OPERATORS';
import type { FilterType } from './FILTER_TYPES';

/** A fixed choice of a select, multiselect or predefined filter. */
export interface FilterOption {
  value: string | number | boolean;
  label?: string;
  labelKey?: string;
  /** The French text of `labelKey`, carried by the catalogues. */
  labelFr?: string;
  icon?: string;
}

/** One filter a list offers. */
export interface FilterSpec {
  key: string;
  type: FilterType;
  /** A field of the listed entity or a dotted relation path ending in a field; empty for a local filter. */
  fieldName: string;
  label?: string;
  labelKey?: string;
  labelFr?: string;
  entity?: string;
  storeName?: string;
  options?: FilterOption[];
  operators?: FilterOperator[];
  defaultOperator?: FilterOperator;
  visible?: boolean;
  getSuggestions?: (fieldName: string, search: string, page: number) => Promise<string[]>;
  placeholder?: string;
  isLocalFilter?: boolean;
}
