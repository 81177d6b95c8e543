import { type ReactNode, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { TocEntry } from '../utils/renderMarkdownSections';
import { DocSidebar } from './DocSidebar';
import { SearchableTree } from './SearchableTree';
import { TocList } from './TocList';

interface Props {
  /** The viewer's text namespace, whose sidebar texts and placeholder the panel shows. */
  namespace: 'uclViewer' | 'documentation';
  expandedWidth: string;
  testId: string;
  query: string;
  onQueryChange: (query: string) => void;
  /** The search left nothing. */
  isEmpty: boolean;
  toc: readonly TocEntry[];
  activeTocId: string | null;
  onTocClick: (id: string) => void;
  isCollapsed: boolean;
  onToggleCollapse: () => void;
  /** The tree's rows. */
  children: ReactNode;
}

/** The side panel of a viewer of many documents: the searchable tree, and the shown one's sections. */
export function DocumentTreeSidebar({ namespace, expandedWidth, testId, query, onQueryChange, isEmpty, toc, activeTocId, onTocClick, isCollapsed, onToggleCollapse, children }: Props) {
  const { t } = useTranslation(namespace);
  const tabs = useMemo(() => [{ key: 'documents', label: t('sidebar.documents') }, { key: 'toc', label: t('sidebar.toc') }], [t]);
  return (
    <DocSidebar title={t('sidebar.title')} tabs={tabs} expandedWidth={expandedWidth} isCollapsed={isCollapsed} onToggleCollapse={onToggleCollapse}>
      {(tab) =>
        tab === 'toc' ? (
          <TocList toc={toc} activeId={activeTocId} onClick={onTocClick} emptyLabel={t('sidebar.tocEmpty')} />
        ) : (
          <SearchableTree testId={testId} query={query} onQueryChange={onQueryChange} placeholder={t('searchPlaceholder')} isEmpty={isEmpty} noResult={t('sidebar.noResult')}>
            {children}
          </SearchableTree>
        )
      }
    </DocSidebar>
  );
}
