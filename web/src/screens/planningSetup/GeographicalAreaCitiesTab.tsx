import { Building } from 'lucide-react';
import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { useListPage } from '../../modules/lists/hooks/useListPage';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { listTableProps } from '../../modules/lists/utils/listTableProps';

/** The cities of a geographical area, with the city list's columns and filters, saved with the area. */
export function GeographicalAreaCitiesTab({ areaId }: { areaId: string }) {
  const { t } = useTranslation('geographicalAreaSheet');
  const readOnly = useSheetReadOnly();
  const source = useMemo(() => ({ type: 'cache' as const, matchesScope: { GeographicalAreaId: areaId } }), [areaId]);
  const list = useListPage({ entityEndpoint: 'city', enableLocalEditing: true, source });
  const { handleCreateItem } = list;
  const onCreateItem = useCallback((values: Record<string, unknown>) => handleCreateItem?.({ ...values, GeographicalAreaId: areaId }) ?? null, [handleCreateItem, areaId]);
  const columns = useMemo(() => (readOnly ? list.columns.map((c) => ({ ...c, editable: false })) : list.columns), [readOnly, list.columns]);
  if (!areaId) return null;
  return (
    <div className="flex h-full min-h-0 flex-col p-2" data-area-cities={areaId}>
      <GenericTable
        {...listTableProps(list, !readOnly)}
        columns={columns}
        onCreateItem={readOnly ? undefined : onCreateItem}
        sectionTitle={t('tabs.cities')}
        sectionIcon={<Building className="size-4" aria-hidden />}
        compact
      />
    </div>
  );
}
