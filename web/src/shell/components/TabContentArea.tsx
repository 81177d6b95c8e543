// Below the bar: every tab's screen, created the first time its tab is active and then kept
// alive (hidden while inactive), so switching back is instant and loses nothing.
import { FolderOpen } from 'lucide-react';
import { useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { TabIdProvider } from '../../kit/sheet/TabIdProvider';
import { TabLoadError } from '../../modules/tabs/components/TabLoadError';
import { useEntityTabAutoClose } from '../../modules/sheetTabs/hooks/useEntityTabAutoClose';
import type { TabDescriptor } from '../../modules/tabs/state/TabDescriptor';
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';
import { tabPanelId } from './tabPanelId';

function TabContentHost({ tab, active }: { tab: TabDescriptor; active: boolean }) {
  const created = useRef(false);
  useEntityTabAutoClose(tab.id);
  if (active) created.current = true;
  // The screen is the same element while its tab stays the same: a switch to or from the tab
  // changes the panel's display only, and renders again just what follows the active tab.
  const Screen = tab.component;
  const screen = useMemo(() => (Screen ? <Screen {...tab.props} /> : <TabLoadError />), [Screen, tab.props]);
  if (!created.current) return null;
  return (
    <div
      className="absolute inset-0 overflow-auto"
      style={{ display: active ? undefined : 'none', contentVisibility: active ? undefined : 'hidden' }}
      role="tabpanel"
      id={tabPanelId(tab.id)}
      aria-label={tab.title || tab.id}
      data-tab-content={tab.id}
    >
      <TabIdProvider tabId={tab.id}>
        {screen}
      </TabIdProvider>
    </div>
  );
}

export function TabContentArea() {
  const { t } = useTranslation('tabs');
  const tabs = useTabsStore((s) => s.tabs);
  const activeTabId = useTabsStore((s) => s.activeTabId);
  if (tabs.length === 0)
    return (
      <main className="flex flex-1 flex-col items-center justify-center gap-2 text-base-content/60">
        <FolderOpen className="h-12 w-12" />
        <p className="font-semibold">{t('content.emptyTitle')}</p>
        <p className="text-sm">{t('content.emptyHint')}</p>
      </main>
    );
  return (
    <main className="relative min-h-0 flex-1 bg-base-200">
      {tabs.map((tab) => (
        <TabContentHost key={tab.id} tab={tab} active={tab.id === activeTabId} />
      ))}
    </main>
  );
}
