import { FolderOpen } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import type { FilterNode } from '../../core/coreTypes';
import type { ListCatalog } from '../../modules/lists/utils/ListCatalog';
import { GenericTable } from '../../modules/tables/components/GenericTable';
import { col } from '../../modules/tables/server/col';
import { useServerTableData } from '../../modules/tables/server/useServerTableData';
import { FormSection } from '../../kit/sheet/FormSection';
import * as coreOps from '../../modules/clientPanels/coreOps';

const bool = (key: string) => col(key, 'boolean', 80, { align: 'center' });

export const clientDocumentsCatalog: ListCatalog = {
  entity: 'ClientDocument',
  columns: [col('AddDate', 'date', 100), col('Number', 'text', 100), col('Name', 'text', 200), col('Path', 'text', 250), bool('OnApp'), bool('ToRead'), bool('AvailableOnExtranet'), bool('Tgp')],
};

const NEWEST_FIRST = { field: 'AddDate', direction: 'DESC' } as const;

/**
 * The documents of the given links (a site's), else of every link of the client; with neither
 * (a site without links), no scope at all, so that no row is listed rather than every client's.
 */
export function documentsScope(clientId: string | undefined, siteClientIds?: readonly string[]): FilterNode[] | undefined {
  if (siteClientIds && siteClientIds.length > 0) return [coreOps.ruleIn('SiteClientId', [...siteClientIds])!];
  if (clientId) return [coreOps.rule('siteClient.ClientId', clientId)];
  return undefined;
}

export function ClientDocumentsSection({ clientId, siteClientIds }: { clientId?: string; siteClientIds?: readonly string[] }) {
  const { t } = useTranslation('clientSheet');
  const props = useServerTableData('clientDocument', clientDocumentsCatalog, documentsScope(clientId, siteClientIds), [], NEWEST_FIRST);
  return (
    <FormSection title={t('sections.documents')} icon={<FolderOpen className="size-4" aria-hidden />} variant="primary" className="h-full">
      <div className="h-full min-h-[20rem]" data-client-documents="">
        <GenericTable {...props} compact showBanner={false} />
      </div>
    </FormSection>
  );
}
