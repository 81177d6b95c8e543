import { Info } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useFilteredStore } from '../../data/hooks/useFilteredStore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { ARTICLE_TYPES } from '../../generated/entities';
import { LINE_TYPE_STYLES } from '../../kit/cards/LINE_TYPE_STYLES';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { useFormContext } from '../../kit/form/useFormContext';
import { useFormField } from '../../kit/form/useFormField';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';

/**
 * The first section of the article sheet: type, references, unit, label, texts, family and
 * sub-family, supplier and brand. It sits inside the sheet's form on the article record.
 */
export function ArticleMainSection() {
  const { t } = useTranslation('articleSheet');
  const { t: tEnums } = useTranslation('enums');
  const form = useFormContext();
  // Drawn again when components come or go, so the field locks that depend on them (the type
  // of a composite article with components) are read afresh.
  useFilteredStore(getStoreByName('componentArticle'), 'MainArticleId', form?.itemId ?? null);
  const family = useFormField('ArticleFamilyId').value;
  const typeOptions = useMemo<DropdownOption[]>(
    () =>
      ARTICLE_TYPES.map((type) => ({ value: type, label: tEnums(`lineType.${type}`), icon: LINE_TYPE_STYLES[type]!.icon })),
    [tEnums],
  );
  const subFamilyScope = useMemo(() => ({ field: 'ArticleFamilyId', value: family }), [family]);

  return (
    <FormSection title={t('sections.article')} icon={<Info className="size-4" aria-hidden />} variant="info">
      <AutoFormGrid minItemWidth={130} maxColumns={7} gap={12}>
        <SmartCombobox field="Type" options={typeOptions} allowClear={false} />
        <TextInput field="Reference" placeholder={t('placeholders.articleReference')} uppercase />
        <TextInput field="ScanningCode" placeholder={t('placeholders.barcodePlaceholder')} />
        <SmartCombobox field="UnityId" storeName="unity" placeholder={t('options.units.select')} />
        <TextInput field="Label" span={3} placeholder={t('placeholders.articleName')} />
        <TextArea field="AdditionalInformation" span={2} rowSpan={2} rows={1} placeholder={t('placeholders.complement')} />
        <TextArea field="Comment" span={2} rowSpan={2} rows={1} placeholder={t('placeholders.observations')} />
        <SmartCombobox field="ArticleFamilyId" storeName="articleFamily" placeholder={t('placeholders.selectFamily')} />
        <SmartCombobox field="ArticleSupplierId" storeName="articleSupplier" placeholder={t('placeholders.selectSupplier')} />
        <SmartCombobox field="DeviceBrandId" storeName="deviceBrand" placeholder={t('placeholders.brand')} />
        <SmartCombobox
          field="ArticleSubFamilyId"
          storeName="articleSubFamily"
          placeholder={t('placeholders.selectSubFamily')}
          dependsOn={subFamilyScope}
        />
        <TextInput field="ArticleReferenceFromSupplier" placeholder={t('placeholders.supplierRef')} />
        <TextInput field="ArticleReferenceFromBrand" placeholder={t('placeholders.brandRef')} />
      </AutoFormGrid>
    </FormSection>
  );
}
