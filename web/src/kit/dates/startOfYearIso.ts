import { callCore } from '../../core/callCore';

/** <year>-01-01, the current year by default. */
export function startOfYearIso(year: number = new Date().getFullYear()): string {
  return callCore<string>('startOfYearIso', year);
}
