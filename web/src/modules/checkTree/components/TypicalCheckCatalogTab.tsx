// The catalogue of typical checks, read-only, to drag into an intervention type's checks: a
// family, a category or one check, once the pressed pointer has moved 3 px.
import { ChevronDown, ChevronRight, FolderTree, ListChecks, Tag } from 'lucide-react';
import { type PointerEvent as ReactPointerEvent, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { startPointerDrag } from '../../../kit/drag/startPointerDrag';
import { useRowDragStore } from '../../../kit/drag/useRowDragStore';
import { useTypicalCheckTree } from '../hooks/useTypicalCheckTree';
import type { CheckTreeNode } from '../utils/CheckTreeNode';
import { loadCheckCatalogue } from '../utils/loadAllPages';

export const CATALOG_DRAG_DISTANCE = 3;
export const CATALOG_KINDS = { family: 'catalog-family', category: 'catalog-category', check: 'catalog-check' } as const;

const NO_DISPLAY = { scopes: [], categories: {} };

function startDrag(event: ReactPointerEvent, node: CheckTreeNode) {
  if (event.button !== 0) return;
  startPointerDrag(event.nativeEvent, {
    distance: CATALOG_DRAG_DISTANCE,
    onActivate: (move) => useRowDragStore.getState().startExternalDrag(CATALOG_KINDS[node.Type], node, move.clientX, move.clientY),
  });
}

export function TypicalCheckCatalogTab() {
  const { t } = useTranslation('controlTypesPage');
  const [state, setState] = useState<'loading' | 'ready'>('loading');
  useEffect(() => {
    let live = true;
    void loadCheckCatalogue().then(() => live && setState('ready'));
    return () => {
      live = false;
    };
  }, []);
  const nodes = useTypicalCheckTree(NO_DISPLAY).tree;
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const children = useMemo(() => {
    const out = new Map<string | null, CheckTreeNode[]>();
    for (const n of nodes) out.set(n.ParentId, [...(out.get(n.ParentId) ?? []), n]);
    return out;
  }, [nodes]);
  if (state === 'loading') return <p className="p-4 text-sm opacity-70">{t('loading')}</p>;
  if (nodes.length === 0) return <p className="p-4 text-sm opacity-70" data-catalog-empty>{t('catalog.empty')}</p>;
  const toggle = (id: string) =>
    setOpen((s) => {
      const next = new Set(s);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const render = (parent: string | null, depth: number) =>
    (children.get(parent) ?? []).map((n) => {
      const isOpen = open.has(n.Id);
      const Icon = n.Type === 'family' ? FolderTree : n.Type === 'category' ? Tag : ListChecks;
      return (
        <li key={n.Id}>
          <div
            role="treeitem"
            aria-expanded={n.Type === 'check' ? undefined : isOpen}
            className={`flex cursor-grab select-none items-center gap-1 rounded px-1 py-0.5 text-sm hover:bg-base-200 ${n.Type === 'family' ? 'font-bold' : n.Type === 'category' ? 'font-medium' : 'text-info'}`}
            style={{ paddingLeft: depth * 14 + 4 }}
            data-catalog-node={n.Type}
            data-catalog-id={n.Id}
            onPointerDown={(e) => startDrag(e, n)}
            onClick={() => n.Type !== 'check' && toggle(n.Id)}
          >
            {n.Type === 'check' ? <span className="w-3.5" /> : isOpen ? <ChevronDown className="size-3.5" aria-hidden /> : <ChevronRight className="size-3.5" aria-hidden />}
            <Icon className="size-3.5 shrink-0" aria-hidden />
            <span className="truncate">{n.Label}</span>
          </div>
          {n.Type !== 'check' && isOpen && <ul>{render(n.Id, depth + 1)}</ul>}
        </li>
      );
    });
  return (
    <ul role="tree" className="p-2" data-typical-check-catalog>
      {render(null, 0)}
    </ul>
  );
}
