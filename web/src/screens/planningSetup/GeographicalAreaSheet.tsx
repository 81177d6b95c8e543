import { Building, Map as MapIcon, MapPinned, UserPlus } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { assignGeographicalAreaClients } from '../../kit/outcome/assignGeographicalAreaClients';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { textOf } from '../technicians/textOf';
import { FieldsSection } from '../FieldsSection';
import { GeographicalAreaCitiesTab } from './GeographicalAreaCitiesTab';

/** A geographical area of the planning: its identity and the cities it covers. */
export function GeographicalAreaSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('geographicalAreaSheet');
  const sheet = useSheet({ endpoint: 'geographicalArea', id: entityId });
  const exists = !!entityId && !getStoreByName('geographicalArea')?.isItemCreated(entityId);
  const tabs = useMemo(
    () => [
      {
        id: 'area',
        label: t('tabs.area'),
        icon: MapIcon,
        layout: 'scroll' as const,
        keepMounted: true,
        render: () => (
          <FormProvider storeName="geographicalArea" itemId={entityId}>
            <div className="mx-auto w-full max-w-3xl p-4" data-area-sheet>
              <FieldsSection title={t('sections.area')} icon={MapPinned} variant="primary">
                <TextInput field="Label" />
                <TextInput field="Zip" />
                <TextInput field="Description" span={2} />
                <TechnicianCombobox field="TechnicianId" />
                <SmartCombobox field="AnalyticId" storeName="analytic" />
              </FieldsSection>
            </div>
          </FormProvider>
        ),
      },
      { id: 'cities', label: t('tabs.cities'), icon: Building, layout: 'fill' as const, keepMounted: true, render: () => <GeographicalAreaCitiesTab areaId={entityId} /> },
    ],
    [t, entityId],
  );
  const customActions = exists ? [{ id: 'assignClients', icon: UserPlus, title: t('actions.assignClients'), onClick: assignGeographicalAreaClients }] : [];
  return (
    <EntitySheet
      endpoint="geographicalArea"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={textOf(sheet.item.Label) || t('banner.new')}
      customActions={customActions}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
      tabs={tabs}
      defaultTab="area"
    />
  );
}
