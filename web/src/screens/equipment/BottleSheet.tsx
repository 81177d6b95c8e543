import { Droplets, History, NotebookPen, PackageOpen, ShoppingBag } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFieldLabeler } from '../../kit/form/useFieldLabeler';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import type { TableColumn } from '../../modules/tables/columns/TableColumn';
import { RecordSheet } from '../RecordSheet';

const TYPES = [
  ['C', 'charge'],
  ['R', 'recovery'],
] as const;
const QUALITIES = [
  ['V', 'virgin'],
  ['R', 'recycled'],
  ['G', 'regenerated'],
  ['T', 'treatment'],
  ['U', 'reuse'],
] as const;
// The columns of a bottle's handling history, all read-only.
const HISTORY_COLUMNS: readonly [string, 'text' | 'number', number][] = [
  ['InterventionSheet', 'text', 160],
  ['Quality', 'text', 120],
  ['Quantity', 'number', 120],
];

/** The sheet of a refrigerant fluid bottle: its card, and the handling history of a saved bottle. */
export function BottleSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('bottleSheet');
  const tabs = useMemo<SheetTabDef[]>(
    () => [
      {
        id: 'fiche',
        label: t('tabs.fiche'),
        icon: Droplets,
        render: () => (
          <FormProvider storeName="bottle" itemId={entityId}>
            <BottleCards />
          </FormProvider>
        ),
      },
      { id: 'history', label: t('tabs.history'), icon: History, keepMounted: true, layout: 'fill', render: () => <BottleHistory bottleId={entityId} /> },
    ],
    [entityId, t],
  );
  return <RecordSheet endpoint="bottle" entityId={entityId} namespace="bottleSheet" titleField="Code" tabs={tabs} />;
}

function BottleCards() {
  const { t } = useTranslation('bottleSheet');
  const types = useMemo<DropdownOption[]>(() => TYPES.map(([value, key]) => ({ value, label: t(`types.${key}`) })), [t]);
  const qualities = useMemo<DropdownOption[]>(() => QUALITIES.map(([value, key]) => ({ value, label: t(`qualities.${key}`) })), [t]);
  return (
    <div className="mx-auto w-full max-w-6xl">
      <SectionGrid columns={6} spans={[3, 3, 3, 3]} gap={16}>
        <FormSection title={t('sections.identification')} icon={<Droplets className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={160} maxColumns={3} gap={12}>
            <TextInput field="Code" />
            <SmartCombobox field="Type" options={types} />
            <SmartCombobox field="FluidId" storeName="fluid" />
            <SmartCombobox field="Quality" options={qualities} />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.stock')} icon={<PackageOpen className="size-4" aria-hidden />} variant="secondary">
          <AutoFormGrid minItemWidth={160} maxColumns={3} gap={12}>
            <NumberInput field="Volume" decimals={2} />
            <NumberInput field="Remaining" decimals={2} />
            <DatePicker field="StockModificationDate" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.purchase')} icon={<ShoppingBag className="size-4" aria-hidden />} variant="accent">
          <AutoFormGrid minItemWidth={160} maxColumns={3} gap={12}>
            <DatePicker field="PurchaseDate" />
            <SmartCombobox field="ArticleSupplierId" storeName="articleSupplier" />
            <TextInput field="BottleReferenceFromSupplier" />
            <Checkbox field="Obsolete" />
          </AutoFormGrid>
        </FormSection>
        <FormSection title={t('sections.comment')} icon={<NotebookPen className="size-4" aria-hidden />} variant="info">
          <AutoFormGrid minItemWidth={160} maxColumns={3} gap={12}>
            <TextArea field="Comment" rows={6} span={3} />
          </AutoFormGrid>
        </FormSection>
      </SectionGrid>
    </div>
  );
}

function BottleHistory({ bottleId }: { bottleId: string }) {
  const { t } = useTranslation('bottleSheet');
  const fieldLabel = useFieldLabeler('fluidManipulation');
  const cache = useStoreCache(getStoreByName('fluidManipulation'));
  const data = useMemo(() => new Map(cache.filter((m) => m.BottleId === bottleId).map((m) => [String(m.Id), m])), [cache, bottleId]);
  const columns = useMemo<TableColumn[]>(
    () =>
      HISTORY_COLUMNS.map(([key, type, width]) => ({
        key,
        header: fieldLabel(key),
        type,
        editable: false,
        width: `${width}px`,
        sortable: false,
        align: type === 'number' ? 'right' : 'left',
      })),
    [fieldLabel],
  );
  return (
    <div className="h-full min-h-0" data-bottle-history>
      <GenericTable data={data} columns={columns} keyExtractor={(r: EntityRecord) => String(r.Id)} compact sectionTitle={t('tabs.history')} />
    </div>
  );
}
