// The rule viewer's side panel: the documents by type, module and number, searched by their
// folded keys, and the shown document's sections.
import { Folder, FolderOpen } from 'lucide-react';
import { type Dispatch, memo, type SetStateAction, useDeferredValue, useEffect, useMemo, useState } from 'react';
import { TreeNavItem } from '../../../kit/cards/TreeNavItem';
import { findUclBranch, uclModuleKey } from '../utils/buildUclTree';
import { UCL_DOC_TYPE_LABELS, type UclDoc, type UclTypeNode } from '../utils/documentTypes';
import { filterUclTree } from '../utils/filterUclTree';
import type { TocEntry } from '../utils/renderMarkdownSections';
import { searchTokens } from '../utils/searchTokens';
import { toggledKey } from '../utils/toggledKey';
import { DocumentTreeSidebar } from './DocumentTreeSidebar';
import '../styles/treeIcons.css';

interface Props {
  tree: readonly UclTypeNode[];
  selectedId: string | null;
  onSelect: (id: string) => void;
  toc: readonly TocEntry[];
  activeTocId: string | null;
  onTocClick: (id: string) => void;
  isCollapsed: boolean;
  onToggleCollapse: () => void;
}

/** Every type and module collapsed but the branch holding the selected document. */
function initiallyCollapsed(tree: readonly UclTypeNode[], selectedId: string | null) {
  const branch = findUclBranch(tree, selectedId);
  return {
    types: new Set<string>(tree.map((node) => node.type).filter((type) => type !== branch?.type)),
    modules: new Set(tree.flatMap((node) => node.modules.map((m) => uclModuleKey(node.type, m.module))).filter((key) => key !== branch?.module)),
  };
}

// The document rows' icon: one element each (a mask in the text's colour), the same picture as
// the kit's file icon; hundreds of rows open at a search's first letter.
const DOC_ICON = <span className="ucl-doc-icon" aria-hidden />;

/** A document's row; rows a keystroke keeps are not drawn again. */
const UclDocRow = memo(function UclDocRow({ doc, isActive, onSelect }: { doc: UclDoc; isActive: boolean; onSelect: (id: string) => void }) {
  return (
    <div data-doc={doc.id}>
      <TreeNavItem
        level={2}
        emphasis="medium"
        icon={DOC_ICON}
        label={
          <>
            {doc.number && <span className="mr-1.5 font-mono text-xs text-base-content/60">{doc.number}</span>}
            {doc.title}
          </>
        }
        title={doc.id}
        isActive={isActive}
        onClick={() => onSelect(doc.id)}
      />
    </div>
  );
});

/** A tree row's height with its gap, the size an unlaid module is reckoned at. */
const ROW_HEIGHT = 32;

const count = (n: number) => <span className="text-xs text-base-content/60">{n}</span>;

interface Collapsed {
  types: Set<string>;
  modules: Set<string>;
}

interface TreeRowsProps {
  shown: readonly UclTypeNode[];
  searching: boolean;
  collapsed: Collapsed;
  setCollapsed: Dispatch<SetStateAction<Collapsed>>;
  selectedId: string | null;
  onSelect: (id: string) => void;
}

/**
 * Rows drawn in the first frame after the tree changes: what a panel of 1,300 px shows with
 * its type and module rows; the next frame adds the rest of the screen and more.
 */
export const FIRST_ROWS = 40;
/** Rows added at each following frame until the whole tree is drawn. */
const MORE_ROWS = 150;

/**
 * How many document rows to draw: a few screens' worth at once, then more at each frame.
 * The first letter of a search opens hundreds of rows; drawing them in one go held the
 * panel for a quarter of a second.
 */
function useProgressiveLimit(total: number, resetKey: unknown): number {
  const [state, setState] = useState({ key: resetKey, limit: FIRST_ROWS });
  const limit = state.key === resetKey ? state.limit : FIRST_ROWS;
  if (state.key !== resetKey) setState({ key: resetKey, limit: FIRST_ROWS });
  useEffect(() => {
    if (limit >= total) return;
    const frame = requestAnimationFrame(() => setState((s) => (s.key === resetKey ? { key: resetKey, limit: s.limit + MORE_ROWS } : s)));
    return () => cancelAnimationFrame(frame);
  }, [limit, total, resetKey]);
  return limit;
}

/** The tree's rows, drawn again only when what they show changes (not at each key typed). */
const UclTreeRows = memo(function UclTreeRows({ shown, searching, collapsed, setCollapsed, selectedId, onSelect }: TreeRowsProps) {
  const total = useMemo(() => shown.reduce((n, t) => n + t.docCount, 0), [shown]);
  const limit = useProgressiveLimit(total, shown);
  let budget = limit;
  return (
    <>
      {shown.map((node) => {
        const typeOpen = searching || !collapsed.types.has(node.type);
        return (
          <div key={node.type} className="flex flex-col gap-1" data-type={node.type}>
            <TreeNavItem
              label={UCL_DOC_TYPE_LABELS[node.type]}
              icon={typeOpen ? <FolderOpen className="size-4 shrink-0" aria-hidden /> : <Folder className="size-4 shrink-0" aria-hidden />}
              isExpanded={typeOpen}
              trailing={count(node.docCount)}
              onClick={() => setCollapsed((c) => ({ ...c, types: toggledKey(c.types, node.type) }))}
            />
            {typeOpen &&
              node.modules.map((module) => {
                const key = uclModuleKey(node.type, module.module);
                const moduleOpen = searching || !collapsed.modules.has(key);
                const docs = moduleOpen ? module.docs.slice(0, Math.max(0, budget)) : [];
                budget -= docs.length;
                return (
                  // A module out of sight is neither styled nor laid out until scrolled near.
                  <div
                    key={key}
                    className="flex flex-col gap-1"
                    data-module={key}
                    style={{ contentVisibility: 'auto', containIntrinsicSize: `auto ${(moduleOpen ? module.docs.length + 1 : 1) * ROW_HEIGHT}px` }}
                  >
                    <TreeNavItem
                      level={1}
                      label={module.module}
                      title={module.module}
                      emphasis="medium"
                      isExpanded={moduleOpen}
                      trailing={count(module.docs.length)}
                      onClick={() => setCollapsed((c) => ({ ...c, modules: toggledKey(c.modules, key) }))}
                    />
                    {docs.map((doc) => (
                      <UclDocRow key={doc.id} doc={doc} isActive={doc.id === selectedId} onSelect={onSelect} />
                    ))}
                  </div>
                );
              })}
          </div>
        );
      })}
    </>
  );
});

export function UclViewerSidebar({ tree, selectedId, onSelect, toc, activeTocId, onTocClick, isCollapsed, onToggleCollapse }: Props) {
  const [query, setQuery] = useState('');
  const [collapsed, setCollapsed] = useState<Collapsed>(() => initiallyCollapsed(tree, selectedId));
  // The box follows each key at once; the tree follows as soon as it is drawn.
  const shownQuery = useDeferredValue(query);
  const tokens = useMemo(() => searchTokens(shownQuery), [shownQuery]);
  const shown = useMemo(() => filterUclTree(tree, tokens), [tree, tokens]);
  const searching = tokens.length > 0;

  return (
    <DocumentTreeSidebar
      namespace="uclViewer"
      expandedWidth="w-96"
      testId="ucl-tree"
      query={query}
      onQueryChange={setQuery}
      isEmpty={shown.length === 0}
      {...{ toc, activeTocId, onTocClick, isCollapsed, onToggleCollapse }}
    >
      <UclTreeRows shown={shown} searching={searching} collapsed={collapsed} setCollapsed={setCollapsed} selectedId={selectedId} onSelect={onSelect} />
    </DocumentTreeSidebar>
  );
}
