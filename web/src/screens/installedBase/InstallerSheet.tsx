import { Hammer, Info, NotebookPen } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { MailInput } from '../../kit/fields/MailInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { PhoneInput } from '../../kit/phone/PhoneInput';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { type InformationOwner, useInformationSlots, writeSlot } from '../clients/informationSlots';
import { SiteAddressAccessSection } from '../../modules/sites/components/SiteAddressAccessSection';
import { RecordSheet } from '../RecordSheet';

const INSTALLER: InformationOwner = { endpoint: 'installerInformation', slotsOp: 'buildInstallerInformationSlots', ownerField: 'InstallerId' };

/** The installer's additional information: one text per definition, in their order, once it has an id. */
function InstallerInformationSection({ installerId }: { installerId: string }) {
  const { t } = useTranslation('installerSheet');
  const readOnly = useSheetReadOnly();
  const slots = useInformationSlots(INSTALLER, installerId);
  if (slots.length === 0) return null;
  return (
    <FormSection title={t('sections.information')} icon={<Info className="size-4" aria-hidden />} variant="info">
      <AutoFormGrid minItemWidth={180} maxColumns={3} gap={12}>
        {slots.map((slot) => (
          <div key={slot.definitionId} data-information-slot={slot.order}>
            <TextInput
              label={slot.label}
              value={slot.value ?? ''}
              suggestions={slot.suggestions}
              readOnly={readOnly}
              onChange={(text) => writeSlot(INSTALLER, installerId, slot, typeof text === 'string' ? text : '')}
            />
          </div>
        ))}
      </AutoFormGrid>
    </FormSection>
  );
}

/** The sheet of an installer: its name and contacts, its address, its additional information and notes. */
export function InstallerSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('installerSheet');
  const installer = useStoreItem(getStoreByName('installer'), entityId);
  const addressId = typeof installer?.AddressId === 'string' && installer.AddressId !== '' ? installer.AddressId : null;
  const hasId = typeof installer?.Id === 'string' && installer.Id !== '';
  return (
    <RecordSheet endpoint="installer" entityId={entityId} namespace="installerSheet" titleField="Name">
      <FormProvider storeName="installer" itemId={entityId}>
        <div className="mx-auto w-full max-w-5xl">
          <SectionGrid columns={6} spans={[3, 3, 6, 6]} gap={16}>
            <FormSection title={t('sections.main')} icon={<Hammer className="size-4" aria-hidden />} variant="primary" className="h-full">
              <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
                <TextInput field="Name" span={2} />
                <PhoneInput field="Phone" />
                <PhoneInput field="Fax" />
                <MailInput field="Email" span={2} />
              </AutoFormGrid>
            </FormSection>
            <SiteAddressAccessSection addressId={addressId} onAddressIdChange={(id) => getStoreByName('installer')!.updateItemLocally(entityId, { AddressId: id })} />
            {hasId ? <InstallerInformationSection installerId={entityId} /> : null}
            <FormSection title={t('sections.comment')} icon={<NotebookPen className="size-4" aria-hidden />} variant="secondary">
              <TextArea field="Comment" rows={6} />
            </FormSection>
          </SectionGrid>
        </div>
      </FormProvider>
    </RecordSheet>
  );
}
