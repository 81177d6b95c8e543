import { MapPinned, Repeat } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { FormSection } from '../../../kit/sheet/FormSection';
import { PrimarySiteSection } from './PrimarySiteSection';
import { SiteChoice } from './SiteChoice';

export interface SitePickerSectionProps {
  siteId: string | null | undefined;
  onSiteIdChange: (id: string | null) => void;
  /** The name a site created here is given. */
  siteNameForCreation?: string | null;
  title?: string;
  readOnly?: boolean;
}

/** The site of a record: its card with "Changer de site", or a choice between an existing site and a new one. */
export function SitePickerSection({ siteId, onSiteIdChange, siteNameForCreation, title, readOnly = false }: SitePickerSectionProps) {
  const { t } = useTranslation('clientSheet');
  const sites = getStoreByName('site')!;
  if (siteId) {
    const changeSite = {
      icon: <Repeat className="size-4" aria-hidden />,
      label: t('sites.changeSite'),
      title: t('sites.changeSite'),
      disabled: readOnly,
      onClick: () => {
        // A site made here and never saved goes with it; a site picked from the list stays.
        if (sites.isItemCreated(siteId)) sites.revertCreate(siteId);
        onSiteIdChange(null);
      },
    };
    return <PrimarySiteSection siteId={siteId} title={title ?? t('siteTab.site')} actions={[changeSite]} />;
  }
  return (
    <FormSection title={title ?? t('siteTab.site')} icon={<MapPinned className="size-4" aria-hidden />} variant="primary">
      <SiteChoice
        onPick={onSiteIdChange}
        onCreate={() => onSiteIdChange(sites.createItemLocally(siteNameForCreation ? { Name: siteNameForCreation } : {}))}
        readOnly={readOnly}
      />
    </FormSection>
  );
}
