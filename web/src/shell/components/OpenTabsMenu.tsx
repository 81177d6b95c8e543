// The open-tabs button at the end of the bar: how many tabs are open and hidden, and a panel
// listing every tab, the hidden ones marked.
import { ChevronDown, List, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { TabDescriptor } from '../../modules/tabs/state/TabDescriptor';
import { TabIconView } from './TabIconView';

export interface OpenTabsMenuProps {
  tabs: TabDescriptor[];
  hiddenIds: ReadonlySet<string>;
  activeTabId: string | null;
  onSelect(id: string): void;
  onClose(id: string): void;
}

export function openTabsTooltip(t: (key: string, values?: Record<string, unknown>) => string, total: number, hidden: number): string {
  const open = t('dropdown.open', { count: total });
  return hidden > 0 ? `${open} (${t('dropdown.hidden', { count: hidden })})` : open;
}

export function OpenTabsMenu({ tabs, hiddenIds, activeTabId, onSelect, onClose }: OpenTabsMenuProps) {
  const { t } = useTranslation('tabs');
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const away = (e: MouseEvent) => {
      if (!root.current?.contains(e.target as Node)) setOpen(false);
    };
    const escape = (e: KeyboardEvent) => e.key === 'Escape' && setOpen(false);
    document.addEventListener('mousedown', away);
    document.addEventListener('keydown', escape);
    return () => {
      document.removeEventListener('mousedown', away);
      document.removeEventListener('keydown', escape);
    };
  }, [open]);
  const hidden = tabs.filter((tab) => hiddenIds.has(tab.id)).length;
  return (
    <div ref={root} className="relative shrink-0">
      <button
        type="button"
        className="btn btn-ghost btn-sm gap-1 px-2"
        title={openTabsTooltip(t, tabs.length, hidden)}
        aria-label={openTabsTooltip(t, tabs.length, hidden)}
        onClick={() => setOpen((v) => !v)}
        data-testid="open-tabs-button"
      >
        <List size={16} />
        <span className="text-xs font-semibold">{tabs.length}</span>
        <ChevronDown size={14} />
      </button>
      {open && (
        <div className="absolute right-0 top-full z-50 mt-1 w-80 rounded-box border border-base-300 bg-base-100 shadow-xl" data-testid="open-tabs-panel">
          <div className="border-b border-base-300 px-3 py-2 text-sm font-semibold">{t('dropdown.title', { count: tabs.length })}</div>
          <ul className="max-h-80 overflow-y-auto py-1">
            {tabs.map((tab) => {
              const isHidden = hiddenIds.has(tab.id);
              const select = () => {
                onSelect(tab.id);
                setOpen(false);
              };
              return (
                <li
                  key={tab.id}
                  role="option"
                  aria-selected={tab.id === activeTabId}
                  tabIndex={0}
                  className={`flex cursor-pointer items-center gap-2 px-3 py-1.5 text-sm hover:bg-base-200 ${tab.id === activeTabId ? 'bg-primary/10 text-primary' : ''}`}
                  onClick={select}
                  onKeyDown={(e) => {
                    if (e.key === 'Enter' || e.key === ' ') {
                      e.preventDefault();
                      select();
                    }
                  }}
                >
                  <span
                    className={`h-2 w-2 shrink-0 rounded-full ${isHidden ? 'bg-base-content/30' : 'bg-success'}`}
                    title={isHidden ? t('dropdown.hiddenTab') : t('dropdown.visibleTab')}
                  />
                  <TabIconView tabId={tab.id} icon={tab.icon} />
                  {tab.isLoading && <span className="loading loading-spinner loading-xs" />}
                  <span className="flex min-w-0 flex-1 flex-col">
                    <span className="truncate">{tab.title}</span>
                    {isHidden && <span className="text-xs text-base-content/50">{t('dropdown.hiddenLabel')}</span>}
                  </span>
                  {tab.isDirty && (
                    <span className="text-warning" title={t('item.unsaved')}>
                      ●
                    </span>
                  )}
                  {tab.closable && (
                    <button
                      type="button"
                      className="btn btn-ghost btn-xs btn-square"
                      title={t('item.close')}
                      aria-label={t('item.close')}
                      onClick={(e) => {
                        e.stopPropagation();
                        onClose(tab.id);
                      }}
                    >
                      <X size={12} />
                    </button>
                  )}
                </li>
              );
            })}
          </ul>
          {hidden > 0 && <div className="border-t border-base-300 px-3 py-2 text-xs text-base-content/60">{t('dropdown.hidden', { count: hidden })}</div>}
        </div>
      )}
    </div>
  );
}
