import type { EntityRecord } from '../../core/coreTypes';
import { DeviceLines } from './DeviceLines';
import { SmartCombobox, type SmartComboboxProps } from './SmartCombobox';

const SEARCH_FIELDS = ['Location', 'SerialNumber', 'deviceBrand.Label', 'deviceType.Label', 'deviceCategory.Label'];
const RELATIONS = ['deviceCategory', 'deviceBrand', 'deviceType'];

/** A device, searched by location, serial number, brand, type and category. */
export function DeviceCombobox(props: Omit<SmartComboboxProps, 'storeName'>) {
  return (
    <SmartCombobox
      searchFields={SEARCH_FIELDS}
      relations={RELATIONS}
      renderOption={(item) => <DeviceLines device={item as EntityRecord} />}
      renderSelected={(record) => <DeviceLines device={record} inline />}
      {...props}
      storeName="device"
    />
  );
}
