import { useMemo } from 'react';
import { useFormField } from '../../kit/form/useFormField';
import { SmartCombobox } from '../../kit/search/SmartCombobox';

/** A device brand and a device type chosen among that brand's types. */
export function BrandDeviceTypeFields() {
  const brand = useFormField('DeviceBrandId').value;
  const scope = useMemo(() => ({ field: 'DeviceBrandId', value: brand }), [brand]);
  return (
    <>
      <SmartCombobox field="DeviceBrandId" storeName="deviceBrand" />
      <SmartCombobox field="DeviceTypeId" storeName="deviceType" dependsOn={scope} />
    </>
  );
}
