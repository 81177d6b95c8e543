import { CalendarClock, FileText, User, Wrench } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useSheetTabs } from '../../../kit/entitySheet/useSheetTabs';
import { FormSection } from '../../../kit/sheet/FormSection';
import { SiteClientAppointmentsTab } from './SiteClientAppointmentsTab';
import { SiteClientContractsTab } from './SiteClientContractsTab';
import { SiteClientInfoTab } from './SiteClientInfoTab';
import { SiteClientParkTab } from './SiteClientParkTab';

interface Props {
  title?: string;
  hint?: string;
  clientSlot: ReactNode;
  siteSlot: ReactNode;
  tabsSiteClientId: string | null | undefined;
}

const TABS = [
  { id: 'client', key: 'infoPanel.tabs.client', icon: User },
  { id: 'contrats', key: 'infoPanel.tabs.contracts', icon: FileText },
  { id: 'parc', key: 'infoPanel.tabs.park', icon: Wrench },
  { id: 'rdvs', key: 'infoPanel.tabs.appointments', icon: CalendarClock },
] as const;

/**
 * The frame of the client panels: the client and site selectors, four icon tabs about the
 * client at that site, the hint, then the tab's content. The client tab is always mounted,
 * the others from their first showing on.
 */
export function ClientInfoPanelFrame({ title, hint, clientSlot, siteSlot, tabsSiteClientId }: Props) {
  const { t } = useTranslation('clientSheet');
  const { activeTab = 'client', visitedTabs, handleTabClick } = useSheetTabs('client');
  const id = tabsSiteClientId ?? null;
  const content: Record<string, ReactNode> = {
    client: <SiteClientInfoTab siteClientId={id} />,
    contrats: <SiteClientContractsTab siteClientId={id} />,
    parc: <SiteClientParkTab siteClientId={id} />,
    rdvs: <SiteClientAppointmentsTab siteClientId={id} />,
  };
  return (
    <FormSection title={title ?? t('infoPanel.title')} icon={<User />} variant="primary" className="flex h-full flex-col" contentClassName="min-h-0 flex-1">
      <div data-client-info-panel className="flex min-h-0 flex-1 flex-col gap-2">
        <div className="flex flex-wrap items-end gap-2">
          <div className="min-w-[12rem] flex-1">{clientSlot}</div>
          <div className="min-w-[12rem] flex-1">{siteSlot}</div>
          <div className="join" role="tablist">
            {TABS.map(({ id: tab, key, icon: Icon }) => (
              <button
                key={tab}
                type="button"
                role="tab"
                data-panel-tab={tab}
                aria-selected={activeTab === tab}
                aria-label={t(key)}
                title={t(key)}
                className={`btn join-item btn-sm ${activeTab === tab ? 'btn-primary' : 'btn-ghost'}`}
                onClick={() => handleTabClick(tab)}
              >
                <Icon className="h-4 w-4" aria-hidden="true" />
              </button>
            ))}
          </div>
        </div>
        {/* One line of its own: a sheet's body makes its paragraphs grow, which shared the card's
            height between the hint and the tab's content and cut the content off. */}
        {hint && <p className="flex-none text-xs text-base-content/70">{hint}</p>}
        <div className="min-h-0 flex-1 overflow-y-auto">
          {TABS.map(({ id: tab }) =>
            tab === 'client' || visitedTabs.has(tab) ? (
              <div key={tab} data-panel-content={tab} hidden={activeTab !== tab}>
                {content[tab]}
              </div>
            ) : null,
          )}
        </div>
      </div>
    </FormSection>
  );
}
