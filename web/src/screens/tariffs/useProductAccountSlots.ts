import { useMemo } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { parameterValue } from '../../kit/form/parameterValue';
import * as coreOps from '../../modules/tariffs/coreOps';

export interface ProductAccountSlot {
  rate: number;
  vat: EntityRecord;
}

const rateOf = (value: unknown): number | null => {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isFinite(n) ? n : null;
};

/**
 * The VAT rates a tariff has a product account for, in the order of the company's VAT-rate
 * parameters and last the rate 0: each rate that a VAT record carries, once that record.
 */
export function useProductAccountSlots(): ProductAccountSlot[] {
  const vats = useStoreCache(getStoreByName('vat'));
  const count = vats.length;
  return useMemo(() => {
    const slots = coreOps.VAT_RATE_PARAMETER_SLOTS();
    const out: ProductAccountSlot[] = [];
    for (const key of slots) {
      const rate = key === null ? 0 : rateOf(parameterValue(key));
      if (rate === null) continue;
      const vat = vats.find((v) => rateOf(v.Vat1) === rate);
      if (vat) out.push({ rate, vat });
    }
    return out;
    // Recomputed when VAT records come or go.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [count]);
}
