import type { CountryCode } from 'libphonenumber-js';
import { useEffect } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreSelector } from '../../data/hooks/useStoreSelector';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useSignedInUserId } from '../session/signedInUser';
import { loadSiteAddress } from '../../data/loading/loadSiteAddress';
import { countryCodeOf } from './countryCodeOf';

const text = (value: unknown) => (typeof value === 'string' ? value : '');
// Each agency site is asked for once per page, whichever phone field needs it first.
const asked = new Set<string>();

/**
 * The country the company's phone numbers are national in: the country of the address of
 * the signed-in user's agency (its primary link, else its first), else of the first agency
 * that has an address with a country; null when none says (the interface language then
 * offers its own). The agencies come with the session; an agency's site and address are
 * loaded once when not cached.
 */
export function useCompanyPhoneCountry(): CountryCode | null {
  const userId = useSignedInUserId();
  const ownAgency = useStoreSelector(
    getStoreByName('userAgency'),
    (s) => {
      const links = s.getItems().filter((r) => r.UserId === userId && !s.isItemDeleted(String(r.Id)));
      return text((links.find((r) => r.IsPrimary === true) ?? links[0])?.AgencyId) || null;
    },
    Object.is,
    null,
  );
  const siteIds = useStoreSelector(
    getStoreByName('agency'),
    (s) => {
      const agencies = s.getItems().filter((r) => !s.isItemDeleted(String(r.Id)));
      const own = agencies.find((r) => r.Id === ownAgency);
      const ordered = own ? [own, ...agencies.filter((r) => r !== own)] : agencies;
      return ordered.map((r) => text(r.SiteId)).filter((id) => id !== '').join(' ');
    },
    Object.is,
    '',
  );
  const sites = siteIds === '' ? [] : siteIds.split(' ');
  const addressIds = useStoreSelector(
    getStoreByName('site'),
    (s) => sites.map((id) => text(s.getById(id)?.AddressId)).join(' '),
    Object.is,
    '',
  );
  const country = useStoreSelector(
    getStoreByName('address'),
    (s) => {
      for (const id of addressIds.split(' ')) {
        const code = id ? countryCodeOf(s.getById(id)?.Country) : null;
        if (code) return code;
      }
      return null;
    },
    Object.is,
    null,
  );
  // The first agency site not cached yet is loaded with its address.
  const missing = sites.find((id, i) => addressIds.split(' ')[i] === '' && !asked.has(id));
  useEffect(() => {
    if (country || !missing) return;
    asked.add(missing);
    void loadSiteAddress({ SiteId: missing } as EntityRecord, getStoreByName('site'));
  }, [country, missing]);
  return country;
}
