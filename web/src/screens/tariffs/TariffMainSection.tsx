import { ReceiptEuro } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { useLinkSetEditor } from './useLinkSetEditor';

const LINKS = [
  { linkStore: 'tariffContractType', targetKey: 'ContractTypeId', targetStore: 'contractType' },
  { linkStore: 'tariffDeviceCategory', targetKey: 'DeviceCategoryId', targetStore: 'deviceCategory' },
  { linkStore: 'tariffGeographicalArea', targetKey: 'GeographicalAreaId', targetStore: 'geographicalArea' },
] as const;

/** The tariff's names and the contract types, device categories and areas it applies to. */
export function TariffMainSection({ tariffId, readOnly }: { tariffId: string; readOnly: boolean }) {
  const { t } = useTranslation('tariffSheet');
  return (
    <FormSection title={t('sections.main')} icon={<ReceiptEuro className="size-4" aria-hidden />} variant="primary">
      <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
        <TextInput field="Label" />
        <TextInput field="Reference" />
        <TextArea field="Description" span={2} rows={2} />
        {LINKS.map((link) => (
          <LinkSetField key={link.linkStore} tariffId={tariffId} readOnly={readOnly} {...link} />
        ))}
      </AutoFormGrid>
    </FormSection>
  );
}

function LinkSetField({ tariffId, readOnly, linkStore, targetKey, targetStore }: { tariffId: string; readOnly: boolean; linkStore: string; targetKey: string; targetStore: string }) {
  const label = useFieldLabeler(linkStore);
  const { values, setValues } = useLinkSetEditor({ linkStore, parentKey: 'TariffId', targetKey, parentId: tariffId });
  return (
    <div className="col-span-full" data-link-set={linkStore}>
      <SmartCombobox
        label={label(targetKey)}
        storeName={targetStore}
        multiSelect
        values={values}
        onValuesChange={(ids) => setValues(ids.map(String))}
        readOnly={readOnly}
      />
    </div>
  );
}
