import { useTranslation } from 'react-i18next';
import { BonusesSection } from '../../clientPanels/components/BonusesSection';
import { DocumentReferencesSection } from '../../clientPanels/components/DocumentReferencesSection';
import { useQuotationOfForm } from '../hooks/useQuotationOfForm';
import { QuotationClientSection } from './QuotationClientSection';
import { QuotationContactSection } from './QuotationContactSection';
import { QuotationInfoSection } from './QuotationInfoSection';
import { QuotationPaymentSection } from './QuotationPaymentSection';

/** The quotation's "Général" tab: client, information, payment, contact, references and aids. */
export function QuotationInfoTab() {
  const { t } = useTranslation('quotationSheet');
  const quotation = useQuotationOfForm();
  const id = typeof quotation.Id === 'string' ? quotation.Id : null;
  return (
    <div className="grid grid-cols-1 gap-4 xl:grid-cols-2" data-quotation-general>
      <div className="h-full">
        <QuotationClientSection />
      </div>
      <QuotationInfoSection />
      <QuotationPaymentSection />
      <QuotationContactSection />
      <DocumentReferencesSection fkField="QuotationId" documentId={id} withInternal />
      <BonusesSection parentField="QuotationId" title={t('sections.aids')} emptyLabel={t('sections.aidsEmpty')} />
    </div>
  );
}
