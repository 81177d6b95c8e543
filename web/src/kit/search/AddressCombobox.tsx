import type { EntityRecord } from '../../core/coreTypes';
import { addressLines } from './addressLines';
import { OptionLines } from './OptionLines';
import { SmartCombobox, type SmartComboboxProps } from './SmartCombobox';

const SEARCH_FIELDS = ['Address1', 'Zip', 'City'];

/** An address, searched by street, postcode and town. */
export function AddressCombobox(props: Omit<SmartComboboxProps, 'storeName'>) {
  return (
    <SmartCombobox
      searchFields={SEARCH_FIELDS}
      renderOption={(item) => {
        const lines = addressLines(item as EntityRecord);
        return <OptionLines first={lines.first} second={lines.second} />;
      }}
      renderSelected={(record) => <span className="truncate">{addressLines(record).selected}</span>}
      {...props}
      storeName="address"
    />
  );
}
