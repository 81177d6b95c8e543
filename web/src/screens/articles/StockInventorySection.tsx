import { Package } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '../../kit/fields/Checkbox';
import { NumberInput } from '../../kit/fields/NumberInput';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { DepotStockTable, VehicleStockTable } from './ArticleTables';

/** The stock fields of the article, then its stock in each depot and in each vehicle. */
export function StockInventorySection({ articleId }: { articleId: string }) {
  const { t } = useTranslation('articleSheet');
  return (
    <div className="flex flex-col gap-4" data-stock-inventory>
      <FormSection title={t('sections.stockInventory')} icon={<Package className="size-4" aria-hidden />} variant="warning">
        <AutoFormGrid minItemWidth={180} gap={12}>
          <NumberInput field="InventoryQuantity" placeholder="0" />
          <NumberInput field="Packaging" placeholder="0" step={0.01} />
          <Checkbox field="ProcessedInStock" />
          <Checkbox field="ConsideredForRestocking" />
          <Checkbox field="IsStockUpdated" />
          <Checkbox field="VisibleWorkOrderHistory" />
        </AutoFormGrid>
      </FormSection>
      <DepotStockTable articleId={articleId} />
      <VehicleStockTable articleId={articleId} />
    </div>
  );
}
