import * as coreOps from '../../../core/ops.generated';
import type { PriceTriple } from '../../../core/types/services';

export type { PriceTriple, PricingGroup, PricingSummary, PricingSummaryTree } from '../../../core/types/services';

/** The rates of one row of the summary, from the core (0 on a zero base). */
export function ratesOf(t: PriceTriple) {
  return {
    margin: coreOps.marginAmount(t),
    marginRate: coreOps.marginRateOnCost(t),
    markUpRate: coreOps.marginRateOnSale(t),
    overheadRate: coreOps.overheadRate(t),
  };
}

/** "12,50 %": the rate with two decimals in the interface language; empty for no rate. */
export function formatRatePercent(rate: number | null | undefined, locale = 'fr-FR'): string {
  if (rate === null || rate === undefined || Number.isNaN(rate)) return '';
  return `${new Intl.NumberFormat(locale, { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(rate)} %`;
}
