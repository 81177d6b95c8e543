import { FileSpreadsheet, ListChecks, Percent } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormField } from '../../kit/form/useFormField';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { SupplierPriceScale } from './SupplierPriceScale';

const COLUMNS = [
  'SupplierReferenceColumn', 'ArticleNameColumn', 'PublicPriceColumn', 'NetPriceColumn', 'QuantityColumn', 'ScanningCodeColumn',
  'FamilyColumn', 'CategoryColumn', 'UnityColumn', 'BrandColumn', 'BrandReferenceColumn', 'EcoParticipationCodeColumn',
] as const;
const UPDATES = [
  'AddNewArticle', 'LoadReference', 'PrefixForReference', 'LoadScanningCode', 'LoadBrandReference',
  'SearchBrandReference', 'UpdateReference', 'UpdateArticleName', 'UpdateFamilyAndCategory', 'UpdateBrandAndBrandReference',
] as const;

/** How the supplier's price files are read: the file and its columns, the price modes, what is updated, the bracket scale. */
export function SupplierImportTab({ supplierId }: { supplierId: string }) {
  const { t } = useTranslation('articleSupplierSheet');
  const fromPublic = useFormField('UpdateArticleSalePriceWithPublicPrice').value === true;
  const fromPurchase = useFormField('UpdateArticleSalePriceWithPurchasePrice').value === true;
  const scaled = fromPublic || fromPurchase;
  const cards = [
    <FormSection key="file" title={t('sections.importFile')} icon={<FileSpreadsheet className="size-4" aria-hidden />} variant="primary">
      <AutoFormGrid minItemWidth={120} maxColumns={3} gap={12}>
        <TextInput field="TariffSupplierFile" span={2} />
        <Checkbox field="SkipFirstLine" />
        {COLUMNS.map((f) => (
          <TextInput key={f} field={f} />
        ))}
      </AutoFormGrid>
    </FormSection>,
    <FormSection key="modes" title={t('sections.importModes')} icon={<Percent className="size-4" aria-hidden />} variant="secondary">
      <AutoFormGrid minItemWidth={180} maxColumns={2} gap={12}>
        <Checkbox field="UpdateArticlePurchasePriceWithPublicPrice" />
        <NumberInput field="PurchasePriceRate" suffix="%" />
        <Checkbox field="UpdateArticlePurchasePriceWithNetPrice" />
        <span />
        <Checkbox field="UpdateArticleSalePriceWithPublicPrice" />
        <NumberInput field="SalePriceRate" suffix="%" />
        <Checkbox field="UpdateArticleSalePriceWithPurchasePrice" />
        <NumberInput field="MarginRate" suffix="%" />
        <Checkbox field="UpdateArticleSalePriceWithCostPrice" />
        <span />
        <SmartCombobox field="ArticleFamilyId" storeName="articleFamily" />
        <SmartCombobox field="DeviceBrandId" storeName="deviceBrand" />
      </AutoFormGrid>
    </FormSection>,
    <FormSection key="updates" title={t('sections.importUpdates')} icon={<ListChecks className="size-4" aria-hidden />} variant="accent">
      <AutoFormGrid minItemWidth={200} maxColumns={4} gap={12}>
        {UPDATES.map((f) => (f === 'PrefixForReference' ? <TextInput key={f} field={f} /> : <Checkbox key={f} field={f} />))}
      </AutoFormGrid>
    </FormSection>,
  ];
  if (scaled) cards.push(<SupplierPriceScale key="scale" supplierId={supplierId} />);
  return (
    <SectionGrid columns={6} spans={[3, 3, 6, 6]} gap={16}>
      {cards}
    </SectionGrid>
  );
}
