// The relation graph (tab "relation-graph"): for one store, what its sheet loads and saves
// with it, drawn as a left-to-right tree of cards laid out by the core.
import { Network, PanelRightClose, PanelRightOpen, RotateCcw, Trash2, ZoomIn, ZoomOut } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { BaseSheet } from '../../kit/sheet/BaseSheet';
import { useDragToScroll } from '../tables/hooks/useDragToScroll';
import { CARD_HEIGHT, CARD_WIDTH, cardinalityOf, clampZoom, fitCardText, type GraphNode, indexGraph, linkPaths, stickyParents, type TextMeasure } from './relationGraphLayout';
import * as coreOps from '../../core/ops.generated';

/** Room for a card's texts: its width less the left padding and the delete mark's corner. */
const TEXT_WIDTH = CARD_WIDTH - 12 - 22;

let measureContext: CanvasRenderingContext2D | null | undefined;
let measureFamily = 'sans-serif';
/** The card texts' widths in the page's own font (a canvas measures as the SVG text draws). */
const measureText: TextMeasure = (text, fontSize, bold) => {
  if (measureContext === undefined) {
    measureContext = document.createElement('canvas').getContext('2d');
    measureFamily = getComputedStyle(document.body).fontFamily || measureFamily;
  }
  if (!measureContext) return text.length * fontSize * 0.55;
  measureContext.font = `${bold ? 600 : 400} ${fontSize}px ${measureFamily}`;
  return measureContext.measureText(text).width;
};

const ACCENTS: Record<string, string> = {
  expand: 'var(--color-info)',
  childCascade: 'var(--color-success)',
  childNoCascade: 'var(--color-warning)',
  childExpand: 'var(--color-secondary)',
  lookup: 'var(--color-neutral)',
};

function useEntityLabel(language: string) {
  return useCallback(
    (store: string) => {
      try {
        return coreOps.getEntityLabel(store, language) || store;
      } catch {
        return store;
      }
    },
    [language],
  );
}

function Card({ node, label, selected, onSelect, pinned = false }: { node: GraphNode; label: (s: string) => string; selected: boolean; onSelect: (id: string) => void; pinned?: boolean }) {
  const { t } = useTranslation('relationGraph');
  const root = node.kind === 'root';
  const cardinality = cardinalityOf(node.kind);
  const action = root ? '' : t(`action.${node.kind}`) + (node.kind === 'childCascade' && node.pageSize ? ` · ${t('perPage', { n: node.pageSize })}` : '');
  // Every text whole: the entity's name drawn smaller when long, the action line on two lines.
  const name = fitCardText(label(node.store), root ? CARD_WIDTH - 24 : TEXT_WIDTH, measureText, { fontSize: root ? 14 : 13, minFontSize: 9, bold: true });
  const actionText = fitCardText(action, TEXT_WIDTH, measureText, { fontSize: 9, minFontSize: 8, maxLines: 2 });
  const action2 = actionText.lines[1];
  return (
    <g
      transform={`translate(${node.x},${node.y})`}
      className="cursor-pointer"
      data-card={node.id}
      data-pinned={pinned ? 'true' : undefined}
      onClick={() => onSelect(node.id)}
      filter={pinned ? 'url(#rg-shadow)' : undefined}
    >
      <rect
        width={CARD_WIDTH}
        height={CARD_HEIGHT}
        rx={8}
        fill={root ? 'var(--color-primary)' : 'var(--color-base-100)'}
        stroke={selected ? 'var(--color-primary)' : 'var(--color-base-300)'}
        strokeWidth={selected ? 3 : 1}
      />
      {!root && <rect width={4} height={CARD_HEIGHT} rx={2} fill={ACCENTS[node.kind] ?? 'var(--color-neutral)'} />}
      {root ? (
        <>
          <text x={12} y={20} fontSize={10} fill="var(--color-primary-content)" opacity={0.8}>
            {t('rootCard')}
          </text>
          <text x={12} y={40} fontSize={name.fontSize} fontWeight={600} fill="var(--color-primary-content)" data-card-label>
            {name.lines[0]}
          </text>
        </>
      ) : (
        <>
          <text x={12} y={action2 ? 14 : 18} fontSize={9} fill="var(--color-base-content)" opacity={0.6}>
            {t(`cardinality.${cardinality}`).toUpperCase()}
          </text>
          <text x={12} y={action2 ? 29 : 34} fontSize={name.fontSize} fontWeight={600} fill="var(--color-base-content)" data-card-label>
            {name.lines[0]}
          </text>
          {node.cascadeDelete && (
            <g transform={`translate(${CARD_WIDTH - 20},8)`}>
              <title>{t('deletedWithParent')}</title>
              <Trash2 width={12} height={12} color="var(--color-error)" />
            </g>
          )}
          <text x={12} y={action2 ? 41 : 48} fontSize={actionText.fontSize} fill="var(--color-base-content)" opacity={0.7} data-card-action>
            <tspan x={12}>{actionText.lines[0]}</tspan>
            {action2 && (
              <tspan x={12} dy={10}>
                {action2}
              </tspan>
            )}
          </text>
        </>
      )}
    </g>
  );
}

function DetailPanel({ node, parent, label }: { node: GraphNode | undefined; parent: GraphNode | undefined; label: (s: string) => string }) {
  const { t } = useTranslation('relationGraph');
  if (!node) return <p className="text-sm opacity-70">{t('detail.empty')}</p>;
  if (node.kind === 'root') return <p className="text-sm" data-testid="rg-detail-text">{t('detail.root', { entity: label(node.store) })}</p>;
  const names = { parent: label(parent?.store ?? ''), entity: label(node.store) };
  const cardinality = cardinalityOf(node.kind);
  const rows: [string, string][] = [
    [t('detail.kindTitle'), t(`kind.${node.kind}`)],
    [t('detail.loadTitle'), t(node.kind === 'lookup' ? 'detail.load.lookup' : cardinality === 'one' ? 'detail.load.one' : 'detail.load.many', names)],
    [t('detail.saveTitle'), t(`detail.save.${node.kind}`, names)],
    [t('detail.revertTitle'), t(`detail.revert.${node.kind}`, names)],
  ];
  if (cardinality === 'many') rows.push([t('detail.deleteTitle'), t(node.cascadeDelete ? 'detail.delete.cascade' : 'detail.delete.blocks', names)]);
  return (
    <div className="flex flex-col gap-3 text-sm" data-testid="rg-detail-text">
      <p className="font-medium">{t(`detail.lead.${cardinality}`, names)}</p>
      {rows.map(([title, text]) => (
        <div key={title}>
          <div className="text-xs font-semibold uppercase opacity-60">{title}</div>
          <div>{text}</div>
        </div>
      ))}
      {(node.fk || node.fkField) && (
        <div>
          <div className="text-xs font-semibold uppercase opacity-60">{t('detail.fieldTitle')}</div>
          <code>{node.fk ?? node.fkField}</code>
        </div>
      )}
      {node.pageSize !== undefined && (
        <div>
          <div className="text-xs font-semibold uppercase opacity-60">{t('detail.pageTitle')}</div>
          <div>{t('detail.page', { n: node.pageSize })}</div>
        </div>
      )}
    </div>
  );
}

export function RelationGraphPage() {
  const { t, i18n } = useTranslation('relationGraph');
  const label = useEntityLabel(i18n.language);
  const stores = useMemo(() => {
    const names = coreOps.entityRelationConfigNames();
    return names.map((n) => ({ name: n, label: label(n) })).sort((a, b) => a.label.localeCompare(b.label, 'fr'));
  }, [label]);
  const [store, setStore] = useState(() => stores[0]?.name ?? '');
  const [selected, setSelected] = useState<string | null>(null);
  const [panelOpen, setPanelOpen] = useState(true);
  const [zoom, setZoom] = useState(1);
  const [scrollTop, setScrollTop] = useState(0);
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  useDragToScroll(scroller, true, '[data-card]');
  const graph = useMemo(() => (store ? coreOps.relationGraph(store) : null), [store]);
  const index = useMemo(() => (graph ? indexGraph(graph.root) : null), [graph]);
  const links = useMemo(() => (graph ? linkPaths(graph.root) : []), [graph]);
  const pinned = useMemo(() => (graph ? stickyParents(graph.root, scrollTop / zoom) : []), [graph, scrollTop, zoom]);
  const zoomRef = useRef(zoom);
  zoomRef.current = zoom;

  useEffect(() => {
    if (!scroller) return;
    const onWheel = (e: WheelEvent) => {
      if (!e.ctrlKey) return;
      e.preventDefault();
      setZoom((z) => clampZoom(e.deltaY < 0 ? z * 1.1 : z / 1.1));
    };
    scroller.addEventListener('wheel', onWheel, { passive: false });
    return () => scroller.removeEventListener('wheel', onWheel);
  }, [scroller]);

  const node = selected ? index?.byId.get(selected) : undefined;
  const parent = selected ? index?.parentOf.get(selected) : undefined;
  const banner = (
    <div className="flex flex-wrap items-center gap-3 p-3">
      <Network className="size-6 text-primary" aria-hidden />
      <div className="mr-4">
        <h2 className="text-lg font-semibold">{t('title')}</h2>
        <p className="text-xs opacity-70">{t('subtitle')}</p>
      </div>
      <label className="flex items-center gap-2 text-sm">
        {t('entity')}
        <select
          className="select select-sm w-56"
          data-testid="rg-store"
          value={store}
          onChange={(e) => {
            setStore(e.target.value);
            setSelected(null);
          }}
        >
          {stores.map((s) => (
            <option key={s.name} value={s.name}>
              {s.label}
            </option>
          ))}
        </select>
      </label>
      <div className="join ml-auto">
        <button type="button" className="btn join-item btn-sm" title={t('zoomOut')} aria-label={t('zoomOut')} onClick={() => setZoom((z) => clampZoom(z / 1.1))}>
          <ZoomOut className="size-4" />
        </button>
        <span className="btn join-item btn-sm pointer-events-none w-16" data-testid="rg-zoom">
          {Math.round(zoom * 100)} %
        </span>
        <button type="button" className="btn join-item btn-sm" title={t('zoomIn')} aria-label={t('zoomIn')} onClick={() => setZoom((z) => clampZoom(z * 1.1))}>
          <ZoomIn className="size-4" />
        </button>
        <button type="button" className="btn join-item btn-sm" title={t('zoomReset')} aria-label={t('zoomReset')} onClick={() => setZoom(1)}>
          <RotateCcw className="size-4" />
        </button>
      </div>
    </div>
  );

  return (
    <BaseSheet banner={banner} scrollable={false}>
      <div className="flex h-full min-h-0 gap-3" data-testid="relation-graph">
        <div ref={setScroller} className="relative min-h-0 flex-1 overflow-auto rounded border border-base-300 bg-base-200" data-testid="rg-canvas" onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)}>
          {graph && index && (
            <svg width={graph.width * zoom} height={graph.height * zoom} viewBox={`0 0 ${graph.width} ${graph.height}`} data-testid="rg-svg">
              <defs>
                <filter id="rg-shadow" x="-10%" y="-10%" width="120%" height="140%">
                  <feDropShadow dx="0" dy="3" stdDeviation="3" floodOpacity="0.25" />
                </filter>
              </defs>
              {links.map((d, i) => (
                <path key={i} d={d} fill="none" stroke="var(--color-base-content)" strokeOpacity={0.35} strokeWidth={1.5} />
              ))}
              {index.nodes.map((n) => (
                <Card key={n.id} node={n} label={label} selected={n.id === selected} onSelect={setSelected} />
              ))}
              {pinned.map((p) => (
                <Card key={`pin-${p.node.id}`} node={{ ...p.node, y: p.y }} label={label} selected={p.node.id === selected} onSelect={setSelected} pinned />
              ))}
            </svg>
          )}
        </div>
        <aside className={`flex shrink-0 flex-col gap-3 rounded border border-base-300 bg-base-100 p-3 ${panelOpen ? 'w-80' : 'w-10'}`} data-testid="rg-detail">
          <div className="flex items-center gap-2">
            <button type="button" className="btn btn-ghost btn-xs" onClick={() => setPanelOpen((o) => !o)} aria-label={t('detail.title')}>
              {panelOpen ? <PanelRightClose className="size-4" /> : <PanelRightOpen className="size-4" />}
            </button>
            {panelOpen && (
              <h3 className="font-semibold" data-testid="rg-detail-title">
                {!node ? t('detail.title') : node.kind === 'root' ? label(node.store) : `${label(parent?.store ?? '')} → ${label(node.store)}`}
              </h3>
            )}
          </div>
          {panelOpen && <DetailPanel node={node} parent={parent} label={label} />}
        </aside>
      </div>
    </BaseSheet>
  );
}
