import { BookMarked, MapPinned } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { TextInput } from '../../kit/fields/TextInput';
import { FormProvider } from '../../kit/form/FormProvider';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { TechnicianCombobox } from '../../kit/search/TechnicianCombobox';
import { AutoFormGrid } from '../../kit/sheet/AutoFormGrid';
import { FormSection } from '../../kit/sheet/FormSection';
import { SiteAddressAccessSection } from '../../modules/sites/components/SiteAddressAccessSection';
import { useCollapsibleSections } from '../../modules/sites/hooks/useCollapsibleSections';
import { SiteClientFormSections } from './SiteClientFormSections';

const KEYS = ['site', 'role', 'coverage', 'dates', 'references', 'address', 'access'] as const;

/** The side panel of the sites tab: the selected site, the client's link there, its references and its address. */
export function ClientSiteDrawerContent({ siteId, siteClientId }: { siteId: string; siteClientId: string | null }) {
  const { t } = useTranslation('clientSheet');
  const site = useStoreItem(getStoreByName('site'), siteId);
  const sections = useCollapsibleSections(KEYS, false);
  const collapse = (key: string) => ({ isCollapsible: true, isCollapsed: sections.isCollapsed(key), onToggleCollapse: () => sections.toggle(key) });
  const addressId = typeof site?.AddressId === 'string' && site.AddressId !== '' ? site.AddressId : null;
  return (
    <div className="flex flex-col gap-3 p-2" data-site-drawer={siteId}>
      <FormProvider storeName="site" itemId={siteId}>
        <FormSection title={t('siteTab.site')} icon={<MapPinned className="size-4" aria-hidden />} variant="info" {...collapse('site')}>
          <AutoFormGrid minItemWidth={120} maxColumns={2} gap={12}>
            <TextInput field="Name" span={2} />
            <TextInput field="OpeningHour" type="time" />
            <TextInput field="ClosingHour" type="time" />
          </AutoFormGrid>
        </FormSection>
      </FormProvider>
      {siteClientId && (
        <SiteClientFormSections
          siteClientId={siteClientId}
          labels={{
            roleTitle: t('sites.columns.roleClient'),
            coverageTitle: t('siteTab.coverage'),
            datesTitle: t('siteTab.dates'),
            maintenance: t('siteTab.maintenance'),
            repair: t('siteTab.repair'),
          }}
          roleCollapse={collapse('role')}
          coverageCollapse={collapse('coverage')}
          datesCollapse={collapse('dates')}
        />
      )}
      <FormProvider storeName="site" itemId={siteId}>
        <FormSection title={t('sites.columns.references')} icon={<BookMarked className="size-4" aria-hidden />} variant="secondary" {...collapse('references')}>
          <AutoFormGrid minItemWidth={140} maxColumns={2} gap={12}>
            <SmartCombobox field="AnalyticId" storeName="analytic" />
            <SmartCombobox field="EnergySupplierId" storeName="energySupplier" />
            <SmartCombobox field="SalespersonId" storeName="salesperson" />
            <TechnicianCombobox field="TechnicianId" />
            <SmartCombobox field="VatId" storeName="vat" />
          </AutoFormGrid>
        </FormSection>
        {addressId && <SiteAddressAccessSection addressId={addressId} addressCollapse={collapse('address')} accessCollapse={collapse('access')} />}
      </FormProvider>
    </div>
  );
}
