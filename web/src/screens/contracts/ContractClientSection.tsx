import { Users } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { SiteClientCombobox } from '../../kit/search/SiteClientCombobox';
import { FormSection } from '../../kit/sheet/FormSection';

/** The contract's client at its site, chosen through the link it is attached to. */
export function ContractClientSection({ contractId }: { contractId: string }) {
  const { t } = useTranslation('contractSheet');
  return (
    <FormSection title={t('sections.client')} icon={<Users className="size-4" aria-hidden />} variant="primary" className="h-full">
      <div data-contract-client={contractId}>
        <SiteClientCombobox field="SiteClientId" />
      </div>
    </FormSection>
  );
}
