import { ClipboardList, FileText, ListChecks } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import type { SheetTabDef } from '../../kit/entitySheet/SheetTabDef';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { FormProvider } from '../../kit/form/FormProvider';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { textOf } from '../technicians/textOf';
import { InterventionTypeChecksTab } from './InterventionTypeChecksTab';
import { InterventionTypeIdentitySection } from './InterventionTypeIdentitySection';
import {
  InterventionTypeAccountingAccountsSection,
  InterventionTypeBillingSection,
  InterventionTypeClassificationSection,
  InterventionTypeReportCommunicationSection,
  InterventionTypeRequiredAppointmentSection,
  InterventionTypeRequiredInterventionSection,
  InterventionTypeReturnsSection,
  InterventionTypeWorkOrderSection,
} from './interventionTypeSections';
import { InterventionTypeStatisticCodesSection } from './InterventionTypeStatisticCodesSection';

/** An intervention type: what its appointments require, how they bill, their documents and accounts, and its checks. */
export function InterventionTypeSheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('interventionTypeSheet');
  const sheet = useSheet({ endpoint: 'interventionType', id: entityId });
  const hasId = !!entityId && getStoreByName('interventionType')?.getById(entityId) !== undefined;
  const tabs = useMemo<SheetTabDef[]>(
    () => [
      {
        id: 'general',
        label: t('tabs.general'),
        icon: ClipboardList,
        layout: 'scroll',
        render: () => (
          <FormProvider storeName="interventionType" itemId={entityId}>
            <div className="p-4" data-intervention-type-general>
              <SectionGrid columns={6} spans={[3, 3, 3, 3, 3, 3]} gap={16}>
                <InterventionTypeIdentitySection />
                <InterventionTypeClassificationSection />
                <InterventionTypeRequiredAppointmentSection />
                <InterventionTypeRequiredInterventionSection />
                <InterventionTypeBillingSection />
                <InterventionTypeReturnsSection />
              </SectionGrid>
            </div>
          </FormProvider>
        ),
      },
      {
        id: 'documents',
        label: t('tabs.documents'),
        icon: FileText,
        layout: 'scroll',
        render: () => (
          <FormProvider storeName="interventionType" itemId={entityId}>
            <div className="p-4" data-intervention-type-documents>
              <SectionGrid columns={6} spans={[3, 3, 6, 6]} gap={16}>
                <InterventionTypeWorkOrderSection />
                <InterventionTypeReportCommunicationSection />
                <InterventionTypeAccountingAccountsSection typeId={entityId} />
                <InterventionTypeStatisticCodesSection typeId={entityId} />
              </SectionGrid>
            </div>
          </FormProvider>
        ),
      },
      { id: 'checks', label: t('tabs.checks'), icon: ListChecks, layout: 'fill', keepMounted: true, render: () => (hasId ? <InterventionTypeChecksTab typeId={entityId} /> : null) },
    ],
    [t, entityId, hasId],
  );
  return (
    <EntitySheet
      endpoint="interventionType"
      entityId={entityId}
      entityType={t('banner.entityType')}
      title={textOf(sheet.item.Label) || t('banner.new')}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
      tabs={tabs}
      defaultTab="general"
    />
  );
}
