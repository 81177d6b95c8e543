// The filters of the client sheet's tables against the filter catalogues compiled into the core:
// the same keys, types, fields, stores and visibility, and suggestions on every text filter.
import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { tableConfigService } from '../../modules/tables/config/tableConfigService';
import type { FilterSpec } from '../../modules/tables/filters/FilterSpec';
import { CLIENT_HISTORY_FILTERS } from './clientHistoryTables';

useNodeCore([]);

const shape = (s: FilterSpec) => ({
  key: s.key,
  type: s.type,
  fieldName: s.fieldName,
  storeName: s.storeName ?? null,
  visible: s.visible !== false,
  operators: s.operators ?? null,
  defaultOperator: s.defaultOperator ?? null,
});

describe('the client history filters', () => {
  it('give the accounting entries tab the accounting entry filter list', () => {
    const catalogue = tableConfigService.loadFilterConfig('accountingEntry')!;
    expect(CLIENT_HISTORY_FILTERS.ecritures!.map(shape)).toEqual(catalogue.specs.map(shape));
    for (const spec of CLIENT_HISTORY_FILTERS.ecritures!.filter((s) => s.type === 'text')) expect(spec.getSuggestions, spec.key).toBeTypeOf('function');
  });
});
