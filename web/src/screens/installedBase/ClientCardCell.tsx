import type { EntityRecord } from '../../core/coreTypes';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useEntityResolution } from '../../data/hooks/useEntityResolution';

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const text = (v: unknown) => (typeof v === 'string' ? v.trim() : '');

/**
 * A client in a site's clients table: its name (a person's last and first names, else the
 * company's name, else its reference, else "—"), its reference, then its first contact among
 * e-mail, mobile, home and office phones.
 */
export function ClientCardCell({ client }: { client: EntityRecord }) {
  useEntityResolution('physicalEntity', idOf(client.PhysicalEntityId));
  useEntityResolution('legalEntity', idOf(client.LegalEntityId));
  const person = useStoreItem(getStoreByName('physicalEntity'), idOf(client.PhysicalEntityId));
  const company = useStoreItem(getStoreByName('legalEntity'), idOf(client.LegalEntityId));
  const personName = [text(person?.LastName), text(person?.FirstName)].filter((p) => p !== '').join(' ');
  const name = personName || text(company?.Name) || text(client.Reference) || '—';
  const contact = [client.Email, client.MobilePhone, client.HomePhone, client.OfficePhone].map(text).find((c) => c !== '') ?? '';
  return (
    <div className="flex min-w-0 flex-col leading-tight" data-client-card={String(client.Id)}>
      <span className="truncate font-semibold">{name}</span>
      {text(client.Reference) !== '' && <span className="truncate text-xs opacity-70">{text(client.Reference)}</span>}
      {contact !== '' && <span className="truncate text-xs opacity-70">{contact}</span>}
    </div>
  );
}
