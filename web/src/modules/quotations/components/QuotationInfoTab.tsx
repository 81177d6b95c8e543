import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import { BonusesSection } from '../../clientPanels/components/BonusesSection';
import { DocumentReferencesSection } from '../../clientPanels/components/DocumentReferencesSection';
import { useFormContext } from '../../../kit/form/useFormContext';
import { QuotationClientSection } from './QuotationClientSection';
import { QuotationContactSection } from './QuotationContactSection';
import { QuotationInfoSection } from './QuotationInfoSection';
import { QuotationPaymentSection } from './QuotationPaymentSection';

/**
 * The quotation's "Général" tab: client, information, payment, contact, references and aids.
 * Memoised: the sheet re-renders on every change of the quotation (its totals follow each
 * line), and the tab's fields subscribe to their own values.
 */
export const QuotationInfoTab = memo(function QuotationInfoTab() {
  const { t } = useTranslation('quotationSheet');
  // The tab follows the form's record id only: its sections subscribe to the fields they show.
  const id = useFormContext()?.itemId ?? null;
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
});
