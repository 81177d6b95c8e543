import type { EntityRecord } from '../../core/coreTypes';
import { useFormField } from '../form/useFormField';
import { SiteClientOption } from './SiteClientOption';
import { SiteClientSelected } from './SiteClientSelected';
import { SmartCombobox, type SmartComboboxProps } from './SmartCombobox';

const SEARCH_FIELDS = [
  'site.Name',
  'site.address.Address1',
  'site.address.Zip',
  'site.address.City',
  'client.legalEntity.Name',
  'client.physicalEntity.LastName',
  'client.physicalEntity.FirstName',
  'client.Reference',
];
const RELATIONS = ['site', 'site.address', 'client', 'client.legalEntity', 'client.physicalEntity'];

export interface SiteClientComboboxProps extends Omit<SmartComboboxProps, 'storeName'> {
  /** Told the chosen id (or null) before it is written, so a screen can act on the choice first. */
  onSelect?: (siteClientId: string | null) => void;
}

/** A client at a site, searched by site, address and client names and the client's reference. */
export function SiteClientCombobox({ onSelect, ...props }: SiteClientComboboxProps) {
  const state = useFormField(props.field);
  const write = props.onChange ?? (state.connected ? state.onChange : undefined);
  const value = props.value !== undefined ? props.value : state.connected ? state.value : undefined;
  const driven = onSelect
    ? {
        value,
        onChange: (chosen: unknown) => {
          onSelect(typeof chosen === 'string' && chosen !== '' ? chosen : null);
          write?.(chosen);
        },
      }
    : {};
  return (
    <SmartCombobox
      searchFields={SEARCH_FIELDS}
      relations={RELATIONS}
      renderOption={(item) => <SiteClientOption siteClient={item as EntityRecord} />}
      renderSelected={(record) => <SiteClientSelected siteClient={record} />}
      {...props}
      {...driven}
      storeName="siteClient"
    />
  );
}
