import type { ReactNode } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { OptionLines } from '../../../kit/search/OptionLines';
import { SmartCombobox, type SmartComboboxProps } from '../../../kit/search/SmartCombobox';

const SEARCH_FIELDS = ['Name', 'address.Address1', 'address.Zip', 'address.City'];
const RELATIONS = ['address'];

export interface SiteComboboxProps extends Omit<SmartComboboxProps, 'storeName'> {
  /** The site drawn with a star before its name. */
  favoriteSiteId?: string | null;
}

const text = (v: unknown) => (v === null || v === undefined ? '' : String(v).trim());

/** The cached address of a site as one line: street, " — ", postcode and town; "" when unknown. */
function siteAddressLine(site: EntityRecord): string {
  const id = text(site.AddressId);
  const address = id ? getStoreByName('address')?.getById(id) : undefined;
  if (!address) return '';
  const town = [text(address.Zip), text(address.City)].filter((p) => p !== '').join(' ');
  return [text(address.Address1), town].filter((p) => p !== '').join(' — ');
}

function SiteName({ site, favoriteSiteId }: { site: EntityRecord; favoriteSiteId?: string | null }): ReactNode {
  const favorite = favoriteSiteId !== undefined && favoriteSiteId !== null && site.Id === favoriteSiteId;
  return (
    <>
      {favorite && (
        <span className="mr-1 text-warning" data-favorite-site>
          ★
        </span>
      )}
      {text(site.Name) || `Site #${text(site.Id)}`}
    </>
  );
}

/** A site, searched by its name and its address, the favourite one starred. */
export function SiteCombobox({ favoriteSiteId, searchFields = SEARCH_FIELDS, relations = RELATIONS, ...props }: SiteComboboxProps) {
  return (
    <SmartCombobox
      searchFields={searchFields}
      relations={relations}
      renderOption={(item) => {
        const site = item as EntityRecord;
        const line = siteAddressLine(site);
        return <OptionLines first={<SiteName site={site} favoriteSiteId={favoriteSiteId} />} second={line === '' ? undefined : line} />;
      }}
      renderSelected={(site) => (
        <span className="truncate">
          <SiteName site={site} favoriteSiteId={favoriteSiteId} />
        </span>
      )}
      {...props}
      storeName="site"
    />
  );
}
