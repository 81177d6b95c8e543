import { HeartHandshake } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { NumberInput } from '../../kit/fields/NumberInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { ClientCombobox } from '../../kit/search/ClientCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { clientDisplayNameCellTemplate } from '../../modules/tables/cells/clientDisplayNameCellTemplate';
import { codeCellTemplate } from '../../modules/tables/cells/codeCellTemplate';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { col } from '../../modules/tables/server/col';
import { useServerTableData } from '../../modules/tables/server/useServerTableData';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';

// The clients this one sponsors.
const sponsoredCatalogue = (name: string): ListCatalog => ({
  entity: 'client',
  columns: [
    { ...col('DisplayName', 'text', 250, { sortable: false, cellTemplate: clientDisplayNameCellTemplate }), alias: name, needsRelations: ['physicalEntity', 'legalEntity'] },
    col('Reference', 'text', 150),
    { ...col('site.address.City', 'text', 150), needsRelations: ['site.address'] },
    col('HomePhone', 'text', 150, { cellTemplate: codeCellTemplate }),
    col('UnderContract', 'boolean', 120, { align: 'center' }),
    col('AgencyId', 'number', 150, { align: 'left' }),
  ],
});

/** The client's sponsor and sponsorship count, and the clients it sponsors. */
export function ClientSponsorshipTab({ clientId }: { clientId: string }) {
  const { t } = useTranslation('clientSheet');
  const scope = useMemo(() => [{ Rule: { SponsoringClientId: clientId } }], [clientId]);
  const catalogue = useMemo(() => sponsoredCatalogue(t('sponsorship.name')), [t]);
  const table = useServerTableData('client', catalogue, scope, []);
  return (
    <div className="flex h-full flex-col gap-3">
      <FormProvider storeName="client" itemId={clientId}>
        <FormSection title={t('sections.sponsorship')} icon={<HeartHandshake className="size-4" aria-hidden />} variant="accent">
          <AutoFormGrid minItemWidth={200} maxColumns={3} gap={12}>
            <ClientCombobox field="SponsoringClientId" />
            <NumberInput field="Sponsorship" />
          </AutoFormGrid>
        </FormSection>
      </FormProvider>
      <div className="min-h-[16rem] flex-1" data-sponsored-clients>
        <GenericTable {...table} />
      </div>
    </div>
  );
}
