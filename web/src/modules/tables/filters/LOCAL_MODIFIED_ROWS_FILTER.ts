import { FILTER_TYPES } from './FILTER_TYPES';
import type { FilterSpec } from './FilterSpec';

/** The local filter every list offers: applied with true it keeps the rows with unsaved changes. */
export const LOCAL_MODIFIED_ROWS_FILTER: FilterSpec = {
  key: '__local_modifiedRows',
  label: 'Brouillon',
  type: FILTER_TYPES.BOOLEAN,
  fieldName: '',
  isLocalFilter: true,
};
