// The sheet of a company: its identity and site, and its accounting accounts per line type and
// VAT rate.
import { Building, Calculator } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { EntitySheet } from '../../kit/entitySheet/EntitySheet';
import { useSheet } from '../../kit/entitySheet/useSheet';
import { MailInput } from '../../kit/fields/MailInput';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { useFormField } from '../../kit/form/useFormField';
import { PhoneInput } from '../../kit/phone/PhoneInput';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SectionGrid } from '../../kit/sheet/SectionGrid';
import { COMPANY_COST_TYPES, CostTypeAccountsGrid } from '../accounts/CostTypeAccountsGrid';
import { FormSitePicker } from '../agencies/FormSitePicker';
import { ADMINISTRATORS_ONLY } from '../../modules/session/hooks/administratorsOnly';
import { useMayAdminister } from '../../modules/session/hooks/useMayAdminister';

const text = (v: unknown) => (typeof v === 'string' ? v : '');

export function CompanySheet({ entityId }: { entityId: string }) {
  const { t } = useTranslation('companySheet');
  const sheet = useSheet({ endpoint: 'company', id: entityId });
  const mayAdminister = useMayAdminister();
  const id = typeof sheet.item.Id === 'string' && sheet.item.Id !== '' ? sheet.item.Id : null;
  const hasId = id !== null && !getStoreByName('company')!.isItemCreated(id);
  return (
    <EntitySheet
      endpoint="company"
      entityId={entityId}
      readOnlyReasonKey={mayAdminister ? undefined : ADMINISTRATORS_ONLY}
      entityType={t('banner.entityType')}
      title={text(sheet.item.Name) || t('banner.new')}
      save={sheet.save}
      isSaving={sheet.isSaving}
      isMarkedForDeletion={sheet.isMarkedForDeletion}
    >
      <div className="mx-auto w-full max-w-6xl">
        <FormProvider storeName="company" itemId={entityId}>
          <CompanyContent companyId={hasId ? entityId : null} />
        </FormProvider>
      </div>
    </EntitySheet>
  );
}

function CompanyContent({ companyId }: { companyId: string | null }) {
  const { t } = useTranslation('companySheet');
  const name = useFormField('Name').value;
  return (
    <SectionGrid columns={6} spans={[6, 6, 6]} gap={16}>
      <FormSection title={t('sections.identity')} icon={<Building className="size-4" aria-hidden />} variant="primary">
        <AutoFormGrid minItemWidth={200} maxColumns={2} gap={8}>
          <TextInput field="Name" />
          <TextInput field="Siret" />
          <PhoneInput field="Phone" />
          <MailInput field="Email" />
        </AutoFormGrid>
      </FormSection>
      <FormSitePicker field="SiteId" newSiteName={name} />
      <FormSection title={t('sections.accounts')} icon={<Calculator className="size-4" aria-hidden />} variant="secondary">
        <CostTypeAccountsGrid
          ownerField="CompanyId"
          ownerId={companyId ?? ''}
          costTypes={COMPANY_COST_TYPES}
          trimOn="commit"
          loadRows
          namespace="companySheet"
          texts={{ vat: 'accounts.vat', costTypePrefix: 'accounts.', noVat: 'accounts.noVat' }}
        />
      </FormSection>
    </SectionGrid>
  );
}
