import { BookOpen, ListChecks } from 'lucide-react';
import { type ReactNode, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SidebarPanel } from '../../../kit/cards/SidebarPanel';
import type { CheckTreeEntity } from '../utils/CheckTreeEntity';
import { CheckValuesEditor } from './CheckValuesEditor';

export interface CheckTreeSidebarProps {
  entity: CheckTreeEntity;
  /** The one selected check, else null. */
  checkId: string | null;
  readOnly: boolean;
  /** The catalogue tab's content (the intervention type's tab only). */
  catalog?: ReactNode;
}

/** The side panel of a checks tree: the selected check's answers, and the catalogue to drag from. */
export function CheckTreeSidebar({ entity, checkId, readOnly, catalog }: CheckTreeSidebarProps) {
  const { t } = useTranslation('controlTypesPage');
  const [collapsed, setCollapsed] = useState(false);
  const [tab, setTab] = useState('control');
  const tabs = [
    { key: 'control', label: t('sidebar.tabs.control'), icon: <ListChecks className="size-4" aria-hidden /> },
    ...(catalog ? [{ key: 'catalog', label: t('sidebar.tabs.catalog'), icon: <BookOpen className="size-4" aria-hidden /> }] : []),
  ];
  return (
    <SidebarPanel isCollapsed={collapsed} onToggleCollapse={() => setCollapsed((c) => !c)} title={t('sidebar.title')} tabs={tabs} activeTab={tab} onTabChange={setTab} expandedWidth="28rem">
      <div className={tab === 'control' ? 'h-full overflow-auto' : 'hidden'} data-sidebar-tab="control">
        {checkId ? (
          <CheckValuesEditor key={checkId} entity={entity} checkId={checkId} readOnly={readOnly} />
        ) : (
          <div className="flex flex-col gap-1 p-4 text-sm" data-no-selection>
            <span className="font-medium">{t('sidebar.noSelection')}</span>
            <span className="opacity-70">{t('sidebar.noSelectionHint')}</span>
          </div>
        )}
      </div>
      {catalog && (
        <div className={tab === 'catalog' ? 'h-full overflow-auto' : 'hidden'} data-sidebar-tab="catalog">
          {catalog}
        </div>
      )}
    </SidebarPanel>
  );
}
