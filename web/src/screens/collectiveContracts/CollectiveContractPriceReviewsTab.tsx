import { Percent, Settings2 } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { useFilteredStoreByFields } from '../../data/hooks/useFilteredStoreByFields';
import { DatePicker } from '../../kit/dates/DatePicker';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextArea } from '../../kit/fields/TextArea';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { CampaignListPanel } from './CampaignListPanel';
import { dayText, NS, store } from './collectiveShared';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

/** A review coefficient with six decimals and no unit. */
export const reviewRiseText = (v: unknown) => (typeof v === 'number' ? v.toLocaleString('fr-FR', { minimumFractionDigits: 6, maximumFractionDigits: 6 }) : '');

/** The articles of the contract's services, each once, named by reference and label. */
export function reviewArticleOptions(services: readonly EntityRecord[]): DropdownOption[] {
  const articles = store('article');
  const ids = [...new Set(services.map((s) => s.ArticleId).filter((id): id is string => typeof id === 'string' && id !== ''))];
  const known = ids.map((id) => articles.getById(id)).filter((a): a is EntityRecord => Boolean(a));
  return coreOps.reviewArticleOptions(services, known);
}

export function CollectiveContractPriceReviewsTab({ entityId }: { entityId: string }) {
  const { t } = useTranslation(NS);
  const conditions = useMemo(() => [{ field: 'CollectiveContractId', value: entityId }], [entityId]);
  const services = useFilteredStoreByFields(store('collectiveContractService'), conditions);
  const articleOptions = useMemo(() => reviewArticleOptions(services), [services]);
  const describe = (r: EntityRecord) => (
    <>
      <span className="font-mono">{reviewRiseText(r.CostRise)}</span>
      {r.ApplicationDate ? <span className="badge badge-info badge-xs ml-1">{dayText(r.ApplicationDate)}</span> : null}
    </>
  );
  return (
    <div className="flex flex-col gap-3">
      <FormProvider storeName="collectiveContract" itemId={entityId}>
        <FormSection title={t('priceReviews.contractSettings')} icon={<Settings2 className="size-4" aria-hidden />} variant="primary">
          <AutoFormGrid minItemWidth={160} maxColumns={3} gap={12}>
            <NumberInput field="PriceReviewPeriodicity" suffix={t('suffix.months')} />
            <Checkbox field="NoReviewLowerPrice" />
          </AutoFormGrid>
        </FormSection>
      </FormProvider>
      <FormSection title={t('priceReviews.title')} icon={<Percent className="size-4" aria-hidden />} variant="info">
        <CampaignListPanel
          entity="collectiveContractPriceReview"
          contractId={entityId}
          describe={describe}
          addLabel={t('priceReviews.add')}
          deleteLabel={t('priceReviews.delete')}
          emptyLabel={t('priceReviews.empty')}
          form={
            <AutoFormGrid minItemWidth={150} maxColumns={3} gap={12}>
              <DatePicker field="Date" />
              <SmartCombobox field="ArticleId" options={articleOptions} />
              <SmartCombobox field="CollectiveContractPriceReviewFormulaId" storeName="collectiveContractPriceReviewFormula" labelField="Label" />
              <TextInput field="CollectiveContractPriceReviewValue" span={2} />
              <NumberInput field="CostRise" decimals={6} />
              <Checkbox field="OnInitialPrice" />
              <DatePicker field="ApplicationDate" />
              <TextArea field="Comment" rows={2} span={3} />
            </AutoFormGrid>
          }
        />
      </FormSection>
    </div>
  );
}
