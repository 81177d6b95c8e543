import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { SheetBadge } from '../../kit/entitySheet/SheetBadge';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { useInformingQuotationState } from '../../modules/clientPanels/hooks/useInformingQuotationState';
import { formatMoney } from '../../utils/formatMoney';
import * as coreOps from '../../modules/clientPanels/coreOps';

/** An amount the core wrote ("2933.54") as the interface language writes money ("2 933,54 €"). */
const amountText = (amount: string | undefined, language: string) => {
  const n = Number(amount);
  return amount !== undefined && amount !== '' && Number.isFinite(n) ? formatMoney(n, 'EUR', language) : `${amount ?? ''} €`;
};

const idText = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

/**
 * How many sites the client pays for now: its links with a paying number and no exit date,
 * counted by the server once per client; a failed count is 0.
 */
function usePayerCount(clientId: string | null): number {
  const [count, setCount] = useState<{ clientId: string; count: number } | null>(null);
  useEffect(() => {
    if (!clientId || getStoreByName('client')!.isItemCreated(clientId)) return;
    let alive = true;
    const filterTree = {
      Operator: 'AND',
      Conditions: [{ Rule: { ClientId: clientId } }, { Rule: { PayingClientNumber: '!null' } }, { Rule: { ExitDate: 'null' } }],
    } as FilterGroup;
    getStoreByName('siteClient')!
      .fetchRaw({ pageSize: 1, page: 1, filterTree })
      .then(({ totalItems }) => alive && setCount({ clientId, count: totalItems }))
      .catch(() => alive && setCount({ clientId, count: 0 }));
    return () => {
      alive = false;
    };
  }, [clientId]);
  return count && count.clientId === clientId ? count.count : 0;
}

/** The banner of the client sheet: its title, subtitle and badges, recomputed on every change of the record. */
export function useClientBanner(client: EntityRecord, entityId: string) {
  const { t, i18n } = useTranslation('clientSheet');
  const label = useFieldLabeler('client');
  const physical = useStoreItem(getStoreByName('physicalEntity'), idText(client.PhysicalEntityId));
  const legal = useStoreItem(getStoreByName('legalEntity'), idText(client.LegalEntityId));
  const payers = usePayerCount(entityId || null);
  const informing = useInformingQuotationState(entityId || null);
  return useMemo(() => {
    const banner = coreOps.clientSheetBanner(client,
      physical ?? null,
      legal ?? null,
      payers,
      informing ?? '',
    );
    const badges: SheetBadge[] = banner.badges.map((b) => {
      switch (b.kind) {
        case 'blocked':
          return { variant: b.variant, text: label(b.field) };
        case 'payer':
          return { variant: b.variant, text: t('badges.payer', { count: b.count }) };
        case 'amount':
          // The core writes the amount with two decimals; the badge in the interface language's format.
          return { variant: b.variant, text: `${label(b.field)} : ${amountText(b.amount, i18n.language)}` };
        case 'informing':
          return { variant: b.variant, text: t('badges.informingQuotation', { state: b.state }) };
      }
    });
    return { title: banner.title || t('title.newClient'), subtitle: banner.subtitle || t('misc.new'), badges };
  }, [client, physical, legal, payers, informing, t, label]);
}
