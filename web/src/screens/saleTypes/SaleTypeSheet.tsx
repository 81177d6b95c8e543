import { BookOpen, Info, Percent } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { CostTypeAccountsGrid, PRODUCT_ACCOUNT_TEXTS, PRODUCT_COST_TYPES } from '../accounts/CostTypeAccountsGrid';
import { RecordSheet } from '../RecordSheet';
import { FieldsSection } from '../FieldsSection';

/** A sale type: its analytic and accounting codes, deposit, overhead and margin rates, and sales accounts. */
export function SaleTypeSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('saleTypeSheet');
  return (
    <RecordSheet endpoint="saleType" entityId={entityId} namespace="saleTypeSheet" titleField="Label">
      <FormProvider storeName="saleType" itemId={entityId}>
        <div className="p-4" data-sale-type-sheet>
          <SectionGrid columns={6} spans={[3, 3, 6]} gap={16}>
            <FieldsSection title={t('sections.information')} icon={Info} variant="primary">
              <TextInput field="Label" />
              <SmartCombobox field="AnalyticId" storeName="analytic" allowClear />
              <TextInput field="AccountingCode" />
              <NumberInput field="DepositPercentage" suffix="%" min={0} max={100} />
              <Checkbox field="SiteRequiredInClientOrder" span={2} />
            </FieldsSection>
            <FieldsSection title={t('sections.rates')} icon={Percent} variant="secondary">
              <NumberInput field="PieceOverheadCost" suffix="%" />
              <NumberInput field="LabourOverheadCost" suffix="%" />
              <NumberInput field="PieceMarginRate" suffix="%" />
              <NumberInput field="LabourMarginRate" suffix="%" />
            </FieldsSection>
            <FormSection title={t('sections.productAccounts')} icon={<BookOpen className="size-4" aria-hidden />} variant="accent">
              <CostTypeAccountsGrid ownerField="SaleTypeId" ownerId={entityId} costTypes={PRODUCT_COST_TYPES} trimOn="change" namespace="saleTypeSheet" texts={PRODUCT_ACCOUNT_TEXTS} />
            </FormSection>
          </SectionGrid>
        </div>
      </FormProvider>
    </RecordSheet>
  );
}
