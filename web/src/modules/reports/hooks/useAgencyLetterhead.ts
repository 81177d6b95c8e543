import { useEffect, useMemo } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { useStoreCache } from '../../../data/hooks/useStoreCache';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { type DocumentLetterhead, EMPTY_LETTERHEAD } from '../utils/DocumentLetterhead';
import { hasVisibleRichText } from '../utils/hasVisibleRichText';
import { loadSiteAddress } from '../../../data/loading/loadSiteAddress';
import { useAgencyImages } from './useAgencyImages';
import * as coreOps from '../../../core/ops.generated';

export type LetterheadKind = 'quotation' | 'invoice' | 'workOrder' | string;

const RICH_TEXTS: Record<string, [string, string]> = {
  quotation: ['QuotationFooterRtf', 'QuotationEndTextRtf'],
  invoice: ['InvoiceFooterRtf', 'InvoiceEndTextRtf'],
  workOrder: ['WorkOrderFooterRtf', 'WorkOrderEndTextRtf'],
};

const text = (v: unknown) => (typeof v === 'string' ? v : '');

/** The issuing agency's letterhead for a document of that kind; empty while the agency is not cached. */
export function useAgencyLetterhead(agencyId: string | null | undefined, kind: LetterheadKind): DocumentLetterhead {
  // Each cache read re-renders the letterhead when one of its stores changes.
  const agencies = useStoreCache(getStoreByName('agency'));
  const sites = useStoreCache(getStoreByName('site'));
  const addresses = useStoreCache(getStoreByName('address'));
  const headers = useStoreCache(getStoreByName('agencyHeader'));
  const images = useAgencyImages(agencyId);
  const agency = useMemo(() => (agencyId ? agencies.find((a) => a.Id === agencyId) : undefined), [agencies, agencyId]);

  useEffect(() => {
    if (!agencyId) return;
    const store = getStoreByName('agencyHeader');
    if (store) void store.getAll(50, 1, coreOps.flatAnd([coreOps.rule('AgencyId', agencyId)]));
  }, [agencyId]);
  const siteId = agency?.SiteId;
  useEffect(() => {
    if (agency && typeof siteId === 'string' && siteId !== '') void loadSiteAddress(agency, getStoreByName('site'));
    // The site is loaded once per agency site, not on every change of the agency.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [siteId]);

  return useMemo(() => {
    if (!agency) return EMPTY_LETTERHEAD;
    const site = sites.find((s) => s.Id === agency.SiteId);
    const address: EntityRecord | undefined = site ? addresses.find((a) => a.Id === site.AddressId) : undefined;
    const lines = headers
      .filter((h) => h.AgencyId === agencyId && text(h.HeaderText).trim() !== '')
      .sort((a, b) => (Number(a.HeaderNumber) || 0) - (Number(b.HeaderNumber) || 0))
      .map((h) => ({ format: text(h.HeaderFormat).trim().toUpperCase(), text: text(h.HeaderText).trim() }));
    const [footerField, endField] = RICH_TEXTS[kind] ?? [];
    const rich = (field: string | undefined) => (field && hasVisibleRichText(text(agency[field])) ? text(agency[field]) : '');
    return {
      name: text(agency.Name),
      address: [text(address?.Address1), text(address?.AdditionalAddress)].filter((p) => p !== '').join(' '),
      postalCode: text(address?.Zip),
      city: text(address?.City),
      phone: '',
      email: '',
      logoUrl: images.logoUrl,
      footerUrl: images.footerUrl,
      headerLines: lines,
      footerHtml: rich(footerField),
      endTextHtml: rich(endField),
    };
  }, [agency, agencyId, sites, addresses, headers, images, kind]);
}
