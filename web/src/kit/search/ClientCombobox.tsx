import type { EntityRecord } from '../../core/coreTypes';
import { ClientName } from './ClientName';
import { OptionLines } from './OptionLines';
import { SmartCombobox, type SmartComboboxProps } from './SmartCombobox';

const SEARCH_FIELDS = ['Reference', 'physicalEntity.LastName', 'physicalEntity.FirstName', 'legalEntity.Name', 'legalEntity.Siret'];
const RELATIONS = ['legalEntity', 'physicalEntity'];

const referenceOf = (client: EntityRecord) => (typeof client.Reference === 'string' && client.Reference.trim() !== '' ? client.Reference : '—');

/** A client, searched by reference, person names, company name and SIRET. */
export function ClientCombobox(props: Omit<SmartComboboxProps, 'storeName'>) {
  return (
    <SmartCombobox
      searchFields={SEARCH_FIELDS}
      relations={RELATIONS}
      renderOption={(item) => <OptionLines first={<ClientName client={item as EntityRecord} />} second={referenceOf(item as EntityRecord)} />}
      renderSelected={(record) => (
        <span className="truncate">
          <ClientName client={record} />
          {` — ${referenceOf(record)}`}
        </span>
      )}
      {...props}
      storeName="client"
    />
  );
}
