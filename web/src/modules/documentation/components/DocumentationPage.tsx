// The user guide (tab "documentation"): it opens on the first page still current, and keeps
// its selection for as long as the tab lives. A page's pictures are found beside its file.
import { BookMarked } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useMarkdownSections } from '../hooks/useMarkdownSections';
import { useGuideLibrary } from '../hooks/useGuideLibrary';
import { getGuideDoc, guidePictureResolver } from '../state/libraryLookups';
import { defaultGuideDocId } from '../utils/buildGuideTree';
import { DocumentationSidebar } from './DocumentationSidebar';
import { MarkdownPage } from './MarkdownPage';
import { ObsoleteBadge } from './ObsoleteBadge';

export function DocumentationPage() {
  const { t } = useTranslation('documentation');
  const { tree, isEmpty } = useGuideLibrary();
  const [selectedId, setSelectedId] = useState(() => defaultGuideDocId(tree));
  const doc = getGuideDoc(selectedId);
  const docId = doc?.id;
  const resolvePicture = useMemo(() => (docId === undefined ? undefined : guidePictureResolver(docId)), [docId]);
  const { html, toc } = useMarkdownSections(doc?.raw, resolvePicture);
  return (
    <div className="h-full" data-testid="documentation-viewer">
      <MarkdownPage
        icon={BookMarked}
        title={t('title')}
        subtitle={doc?.obsolete ? <ObsoleteBadge /> : undefined}
        html={html}
        emptyLabel={isEmpty ? t('empty') : doc ? undefined : t('selectPrompt')}
        toc={toc}
        resetKey={selectedId}
        renderSidebar={({ activeId, scrollToSection, isCollapsed, onToggleCollapse }) =>
          isEmpty ? null : (
            <DocumentationSidebar
              tree={tree}
              selectedId={selectedId}
              onSelect={setSelectedId}
              toc={toc}
              activeTocId={activeId}
              onTocClick={scrollToSection}
              isCollapsed={isCollapsed}
              onToggleCollapse={onToggleCollapse}
            />
          )
        }
      />
    </div>
  );
}
