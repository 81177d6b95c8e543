import type { EntityRecord } from '../../../core/coreTypes';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v !== '' ? v : null);

/**
 * The clients a quotation may be paid by: the clients of its site's links whose
 * `PayingClientNumber` is above 0, then its own client, each once.
 */
export function payerChoices(siteLinks: readonly EntityRecord[], ownClientId: string | null): string[] {
  const out: string[] = [];
  for (const link of siteLinks) {
    const id = textOf(link.ClientId);
    if (id && typeof link.PayingClientNumber === 'number' && link.PayingClientNumber > 0 && !out.includes(id)) out.push(id);
  }
  if (ownClientId && !out.includes(ownClientId)) out.push(ownClientId);
  return out;
}

/** The payer's phone: mobile, else home, else office, else empty. */
export function payerPhone(client: EntityRecord | null | undefined): string {
  for (const field of ['MobilePhone', 'HomePhone', 'OfficePhone']) {
    const value = textOf(client?.[field]);
    if (value) return value;
  }
  return '';
}
