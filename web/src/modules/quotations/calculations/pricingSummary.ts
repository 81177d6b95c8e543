import * as coreOps from '../../../core/ops.generated';

export interface PriceTriple {
  pa: number;
  pr: number;
  pv: number;
}
export interface PricingSummary {
  pieces: PriceTriple;
  labour: PriceTriple;
  travel: PriceTriple;
  total: PriceTriple;
  totalMinutes: number;
  commission: number;
}
export interface PricingGroup {
  key: string;
  label: string | null;
  aggregate: PricingSummary;
}
export interface PricingSummaryTree {
  groups: PricingGroup[];
  total: PricingSummary;
}

/** The rates of one row of the summary, from the core (0 on a zero base). */
export function ratesOf(t: PriceTriple) {
  return {
    margin: coreOps.marginAmount<number>(t),
    marginRate: coreOps.marginRateOnCost<number>(t),
    markUpRate: coreOps.marginRateOnSale<number>(t),
    overheadRate: coreOps.overheadRate<number>(t),
  };
}

/** "12,50 %": the rate with two decimals in the interface language; empty for no rate. */
export function formatRatePercent(rate: number | null | undefined, locale = 'fr-FR'): string {
  if (rate === null || rate === undefined || Number.isNaN(rate)) return '';
  return `${new Intl.NumberFormat(locale, { minimumFractionDigits: 2, maximumFractionDigits: 2 }).format(rate)} %`;
}
