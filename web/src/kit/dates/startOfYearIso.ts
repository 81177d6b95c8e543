import * as coreOps from '../../core/ops.generated';

/** <year>-01-01, the current year by default. */
export function startOfYearIso(year: number = new Date().getFullYear()): string {
  return coreOps.startOfYearIso(year);
}
