// The rule viewer (tab "ucl-viewer"): the rule documents and development documents,
// the selection remembered and shared with the other windows.
import { ListTree } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { useMarkdownSections } from '../hooks/useMarkdownSections';
import { useUclLibrary } from '../hooks/useUclLibrary';
import { getUclDoc } from '../state/libraryLookups';
import { useUclViewerStore } from '../state/useUclViewerStore';
import { MarkdownPage } from './MarkdownPage';
import { UclViewerSidebar } from './UclViewerSidebar';

const selectDoc = (id: string) => useUclViewerStore.getState().setSelectedDocId(id);

export function UclViewerPage() {
  const { t } = useTranslation('uclViewer');
  const { tree, isEmpty } = useUclLibrary();
  const selectedId = useUclViewerStore((s) => s.selectedDocId);
  const doc = getUclDoc(selectedId);
  const { html, toc } = useMarkdownSections(doc?.raw);
  const emptyLabel = isEmpty ? t('empty') : doc ? undefined : selectedId ? t('notFound', { id: selectedId }) : t('selectPrompt');
  return (
    <div className="h-full" data-testid="ucl-viewer">
      <MarkdownPage
        icon={ListTree}
        title={t('title')}
        subtitle={doc ? <span className="font-mono text-xs text-base-content/60">{doc.id}</span> : undefined}
        html={html}
        emptyLabel={emptyLabel}
        toc={toc}
        resetKey={selectedId}
        renderSidebar={({ activeId, scrollToSection, isCollapsed, onToggleCollapse }) => (
          <UclViewerSidebar
            tree={tree}
            selectedId={selectedId}
            onSelect={selectDoc}
            toc={toc}
            activeTocId={activeId}
            onTocClick={scrollToSection}
            isCollapsed={isCollapsed}
            onToggleCollapse={onToggleCollapse}
          />
        )}
      />
    </div>
  );
}
