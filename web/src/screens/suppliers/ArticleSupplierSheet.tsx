import { FileInput, IdCard, Users } from 'lucide-react';
import { type ReactNode, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { FormProvider } from '../../kit/form/FormProvider';
import { SupplierContactsTab } from './SupplierContactsTab';
import { SupplierFicheTab } from './SupplierFicheTab';
import { SupplierImportTab } from './SupplierImportTab';

/** The sheet of a supplier of articles: its card, its contacts and the settings of its price-file import. */
export function ArticleSupplierSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('articleSupplierSheet');
  const sheet = useSheet({ endpoint: 'articleSupplier', id: entityId });
  const name = typeof sheet.item.Name === 'string' && sheet.item.Name !== '' ? sheet.item.Name : t('banner.new');
  const hasId = typeof sheet.item.Id === 'string';
  const tabs = useMemo<SheetTabDef[]>(() => {
    const bound = (content: ReactNode) => (
      <FormProvider storeName="articleSupplier" itemId={entityId}>
        {content}
      </FormProvider>
    );
    const all: SheetTabDef[] = [{ id: 'fiche', label: t('tabs.fiche'), icon: IdCard, render: () => bound(<SupplierFicheTab />) }];
    if (hasId) all.push({ id: 'contacts', label: t('tabs.contacts'), icon: Users, keepMounted: true, layout: 'fill', render: () => bound(<SupplierContactsTab supplierId={entityId} />) });
    all.push({ id: 'import', label: t('tabs.import'), icon: FileInput, layout: 'scroll', render: () => bound(<SupplierImportTab supplierId={entityId} />) });
    return all;
  }, [entityId, hasId, t]);
  return (
    <EntitySheet
      endpoint="articleSupplier"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={name}
      tabs={tabs}
      defaultTab="fiche"
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    />
  );
}
