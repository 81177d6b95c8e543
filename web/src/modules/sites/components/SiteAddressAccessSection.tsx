import { DoorOpen, MapPin, Plus } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { useMapLinkAction } from '../../../kit/dialogs/useMapLinkAction';
import { NumberInput } from '../../../kit/fields/NumberInput';
import { TextInput } from '../../../kit/fields/TextInput';
import { FormProvider } from '../../../kit/form/FormProvider';
import { useFormContext } from '../../../kit/form/useFormContext';
import { AddressCombobox } from '../../../kit/search/AddressCombobox';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../../kit/sheet/FormSection';
import { useAddressAutocomplete } from '../hooks/useAddressAutocomplete';
import type { CollapseProps } from './CollapseProps';

export interface SiteAddressAccessSectionProps {
  addressId: string | null | undefined;
  /** Where a chosen or created address goes; the enclosing form's `AddressId` when absent. */
  onAddressIdChange?: (id: string | null) => void;
  addressCollapse?: CollapseProps;
  accessCollapse?: CollapseProps;
}

/**
 * The address and access cards of a place: without an address, a choice between an existing
 * address and a new one; with one, its fields (the first line searched in the national address
 * search) and the building access codes.
 */
export function SiteAddressAccessSection({ addressId, onAddressIdChange, addressCollapse, accessCollapse }: SiteAddressAccessSectionProps) {
  if (!addressId) return <AddressChoice onAddressIdChange={onAddressIdChange} collapse={addressCollapse} />;
  return (
    <FormProvider storeName="address" itemId={addressId}>
      <AddressCards addressId={addressId} addressCollapse={addressCollapse} accessCollapse={accessCollapse} />
    </FormProvider>
  );
}

function AddressChoice({ onAddressIdChange, collapse }: { onAddressIdChange?: (id: string | null) => void; collapse?: CollapseProps }) {
  const { t } = useTranslation('clientSheet');
  const form = useFormContext();
  const readOnly = form?.isReadOnly ?? false;
  const choose = (id: string | null) => {
    if (onAddressIdChange) onAddressIdChange(id);
    else form?.updateField('AddressId', id);
  };
  return (
    <FormSection title={t('siteTab.address')} icon={<MapPin className="size-4" aria-hidden />} variant="info" {...collapse}>
      <div className="flex flex-col gap-3" data-address-choice>
        <AddressCombobox
          label={t('siteTab.selectExistingAddress')}
          placeholder={t('siteTab.searchAddress')}
          value={null}
          onChange={(value) => choose(typeof value === 'string' && value !== '' ? value : null)}
          readOnly={readOnly}
        />
        <div className="divider my-0 text-xs">{t('siteTab.or')}</div>
        <button
          type="button"
          className="btn btn-outline btn-sm"
          disabled={readOnly}
          onClick={() => choose(getStoreByName('address')!.createItemLocally({}))}
        >
          <Plus className="size-4" aria-hidden />
          {t('siteTab.createAddress')}
        </button>
      </div>
    </FormSection>
  );
}

function AddressCards({ addressId, addressCollapse, accessCollapse }: { addressId: string; addressCollapse?: CollapseProps; accessCollapse?: CollapseProps }) {
  const { t } = useTranslation('clientSheet');
  const form = useFormContext();
  const address = useStoreItem(getStoreByName('address'), addressId);
  const search = useAddressAutocomplete((field, value) => form?.updateField(field, value));
  const mapAction = useMapLinkAction(
    address
      ? {
          latitude: address.Latitude as number | null | undefined,
          longitude: address.Longitude as number | null | undefined,
          address1: address.Address1 as string | null | undefined,
          zip: address.Zip as string | null | undefined,
          city: address.City as string | null | undefined,
          country: address.Country as string | null | undefined,
        }
      : null,
    t('siteTab.openMap'),
  );
  return (
    <>
      <FormSection
        title={t('siteTab.address')}
        icon={<MapPin className="size-4" aria-hidden />}
        variant="info"
        actions={mapAction ? [mapAction] : undefined}
        {...addressCollapse}
      >
        <AutoFormGrid minItemWidth={180} maxColumns={3} gap={12}>
          <TextInput
            field="Address1"
            onSearch={search.onSearch}
            suggestions={search.suggestions}
            isSearching={search.isSearching}
            onSuggestionSelect={search.onSuggestionSelected}
          />
          <TextInput field="AdditionalAddress" />
          <TextInput field="Country" />
          <TextInput field="Zip" />
          <TextInput field="City" />
          <SmartCombobox field="GeographicalAreaId" storeName="geographicalArea" />
          <SmartCombobox field="ResidenceId" storeName="residence" />
          <NumberInput field="Latitude" decimals={6} />
          <NumberInput field="Longitude" decimals={6} />
        </AutoFormGrid>
      </FormSection>
      <FormSection title={t('siteTab.access')} icon={<DoorOpen className="size-4" aria-hidden />} variant="info" {...accessCollapse}>
        <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
          <TextInput field="Building" />
          <TextInput field="Stairs" />
          <TextInput field="Floor" />
          <TextInput field="Door" />
          <TextInput field="DoorCode" />
        </AutoFormGrid>
      </FormSection>
    </>
  );
}
