import { Building, FileText, NotebookPen, PlusCircle, Receipt, UserRound } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { BannerActionButton } from '../../kit/entitySheet/BannerActionButton';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { PhoneInput } from '../../kit/phone/PhoneInput';
import { ClientCombobox } from '../../kit/search/ClientCombobox';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { addDeviceToResidence } from './addDeviceToResidence';
import { makeFieldValueOptionsLoader } from './makeFieldValueOptionsLoader';
import * as coreOps from '../../modules/installedBase/coreOps';

const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);
const text = (v: unknown) => (typeof v === 'string' ? v : '');
const loadClientTypes = makeFieldValueOptionsLoader({ getStoreByName }, 'clientType', 'Label');

/** The residence's contracts that run, counted from the cached clients, links and contracts. */
function ResidenceContracts({ residenceId }: { residenceId: string }) {
  const { t } = useTranslation('residenceSheet');
  const clients = useStoreCache(getStoreByName('client'));
  const links = useStoreCache(getStoreByName('siteClient'));
  const contracts = useStoreCache(getStoreByName('contract'));
  const totals = useMemo(
    () => coreOps.residenceContractScope(residenceId, [...clients], [...links], [...contracts]),
    [residenceId, clients, links, contracts],
  );
  return (
    <FormSection title={t('sections.contracts')} icon={<FileText className="size-4" aria-hidden />} variant="info" className="h-full">
      <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
        <NumberInput label={t('contracts.count')} value={totals.count} decimals={0} readOnly />
        <NumberInput label={t('contracts.total')} value={totals.total} decimals={2} suffix="€" readOnly />
        <NumberInput label={t('contracts.average')} value={totals.average} decimals={2} suffix="€" readOnly span={2} />
      </AutoFormGrid>
    </FormSection>
  );
}

/**
 * The sheet of a residence, a building whose clients share maintenance data: its place,
 * caretaker and maintenance period, its billing, the contracts of its clients, and the action
 * that adds a device to every client's park.
 */
export function ResidenceSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('residenceSheet');
  const sheet = useSheet({ endpoint: 'residence', id: entityId });
  const residence = sheet.item;
  // A residence made here and not yet saved has no id the server knows.
  const hasId = idOf(residence.Id) !== null && !getStoreByName('residence')!.isItemCreated(entityId);
  const customActions = useMemo<BannerActionButton[]>(
    () =>
      hasId
        ? [
            {
              id: 'addDevice',
              icon: PlusCircle,
              title: t('actions.addDevice'),
              onClick: () => addDeviceToResidence(getStoreByName('residence')?.getById(entityId) ?? { Id: entityId }),
            },
          ]
        : [],
    [hasId, entityId, t],
  );
  return (
    <EntitySheet
      endpoint="residence"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={text(residence.Name).trim() || t('banner.new')}
      customActions={customActions}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <FormProvider storeName="residence" itemId={entityId}>
        <div className="mx-auto w-full max-w-5xl">
          <SectionGrid columns={6} spans={[3, 3, 3, 3, 6]} gap={16}>
            <FormSection title={t('sections.main')} icon={<Building className="size-4" aria-hidden />} variant="primary" className="h-full">
              <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
                <TextInput field="Name" span={2} />
                <SmartCombobox field="GeographicalAreaId" storeName="geographicalArea" />
                <TextInput field="Map" />
                <NumberInput field="AccomodationNumber" decimals={0} />
                <SmartCombobox field="ManagementUnitId" storeName="managementUnit" />
              </AutoFormGrid>
            </FormSection>
            <FormSection title={t('sections.caretaker')} icon={<UserRound className="size-4" aria-hidden />} variant="secondary" className="h-full">
              <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
                <TextInput field="ResidenceCaretaker" span={2} />
                <PhoneInput field="Phone" />
                <PhoneInput field="MobilePhone" />
                <TextInput field="MaintenanceStart" placeholder={t('maintenance.placeholder')} />
                <TextInput field="MaintenanceEnd" placeholder={t('maintenance.placeholder')} />
              </AutoFormGrid>
            </FormSection>
            <FormSection title={t('sections.billing')} icon={<Receipt className="size-4" aria-hidden />} variant="secondary" className="h-full">
              <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
                <SmartCombobox field="ClientType" getOptions={loadClientTypes} span={2} />
                <ClientCombobox field="PayingClientId" span={2} />
                <SmartCombobox field="VatId" storeName="vat" allowClear={false} span={2} />
              </AutoFormGrid>
            </FormSection>
            <ResidenceContracts residenceId={entityId} />
            <FormSection title={t('sections.comment')} icon={<NotebookPen className="size-4" aria-hidden />} variant="secondary">
              <TextArea field="Comment" rows={8} rowSpan={3} />
            </FormSection>
          </SectionGrid>
        </div>
      </FormProvider>
    </EntitySheet>
  );
}
