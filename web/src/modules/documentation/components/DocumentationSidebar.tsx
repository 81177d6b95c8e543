// The user guide's side panel: the folders and their pages, searched by page title and
// folder label, and the shown page's sections.
import { FileText, Folder, FolderOpen } from 'lucide-react';
import { useDeferredValue, useMemo, useState } from 'react';
import { TreeNavItem } from '../../../kit/cards/TreeNavItem';
import { filterGuideTree } from '../utils/buildGuideTree';
import type { GuideFolder } from '../utils/documentTypes';
import type { TocEntry } from '../utils/renderMarkdownSections';
import { searchTokens } from '../utils/searchTokens';
import { toggledKey } from '../utils/toggledKey';
import { DocumentTreeSidebar } from './DocumentTreeSidebar';
import { ObsoleteBadge } from './ObsoleteBadge';

interface Props {
  tree: readonly GuideFolder[];
  selectedId: string | undefined;
  onSelect: (id: string) => void;
  toc: readonly TocEntry[];
  activeTocId: string | null;
  onTocClick: (id: string) => void;
  isCollapsed: boolean;
  onToggleCollapse: () => void;
}

export function DocumentationSidebar({ tree, selectedId, onSelect, toc, activeTocId, onTocClick, isCollapsed, onToggleCollapse }: Props) {
  const [query, setQuery] = useState('');
  // Every folder collapsed but the one holding the page shown first.
  const [collapsed, setCollapsed] = useState(
    () => new Set(tree.filter((folder) => !folder.docs.some((doc) => doc.id === selectedId)).map((folder) => folder.folder)),
  );
  const shownQuery = useDeferredValue(query);
  const tokens = useMemo(() => searchTokens(shownQuery), [shownQuery]);
  const shown = useMemo(() => filterGuideTree(tree, tokens), [tree, tokens]);
  const searching = tokens.length > 0;
  const toggle = (folder: string) => setCollapsed((c) => toggledKey(c, folder));

  return (
    <DocumentTreeSidebar
      namespace="documentation"
      expandedWidth="w-80"
      testId="guide-tree"
      query={query}
      onQueryChange={setQuery}
      isEmpty={shown.length === 0}
      {...{ toc, activeTocId, onTocClick, isCollapsed, onToggleCollapse }}
    >
      {shown.map((folder) => {
        const open = searching || !collapsed.has(folder.folder);
        return (
          <div key={folder.folder} className="flex flex-col gap-1" data-folder={folder.folder}>
            <TreeNavItem
              label={folder.label}
              title={folder.label}
              icon={open ? <FolderOpen className="size-4 shrink-0" aria-hidden /> : <Folder className="size-4 shrink-0" aria-hidden />}
              isExpanded={open}
              trailing={
                <>
                  {folder.obsolete && <ObsoleteBadge />}
                  <span className="text-xs text-base-content/60">{folder.docs.length}</span>
                </>
              }
              onClick={() => toggle(folder.folder)}
            />
            {open &&
              folder.docs.map((doc) => (
                <div key={doc.id} data-doc={doc.id}>
                  <TreeNavItem
                    level={1}
                    emphasis="medium"
                    label={doc.title}
                    title={doc.title}
                    icon={<FileText className="size-3.5 shrink-0 opacity-60" aria-hidden />}
                    trailing={doc.obsolete ? <ObsoleteBadge /> : undefined}
                    isActive={doc.id === selectedId}
                    onClick={() => onSelect(doc.id)}
                  />
                </div>
              ))}
          </div>
        );
      })}
    </DocumentTreeSidebar>
  );
}
