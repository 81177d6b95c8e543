// The way the site client's cards write their values, as the core decides it.
import { formatMoney } from '../../../utils/formatMoney';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';
import * as coreOps from '../../../core/ops.generated';

/** DD/MM/YYYY from the first ten characters; "—" when empty or unreadable. */
export const cardDate = (value: unknown): string => coreOps.cardDate(value ?? null);
/** HH:MM from the time part of a date-time; "—" when empty or unreadable. */
export const cardTime = (value: unknown): string => coreOps.cardTime(value ?? null);
/** An amount in euros as the interface language writes it ("1 234,50 €" in French); "—" when empty. */
export const cardAmount = (value: unknown): string =>
  typeof value === 'number' && Number.isFinite(value) ? formatMoney(value, 'EUR', interfaceLocale()) : coreOps.cardAmount(value ?? null);
/** "01:30" from "01:30:00"; any other text as stored; "" when empty. */
export const cardDuration = (value: unknown): string => coreOps.cardDuration(value ?? null);
