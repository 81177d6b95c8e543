// The rights preview (tab "rights-poc"): an administrator marks, on a live client sheet, each
// field and list column as hidden, read-only or editable for a user group, and previews the
// sheet as that group would see it. Nothing is stored: the settings live while the tab is open.
import { PanelRightClose, PanelRightOpen, RotateCcw } from 'lucide-react';
import { type ComponentType, createContext, type ReactNode, useCallback, useContext, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { AccessLevel } from '../../kit/form/AccessLevel';
import './rightsPoc.css';
import {
  type Box, configuredCount, cycled, initialRightsState, type Level, levelOf, POC_ROLES, resetLevels, RIGHT_LEVEL_STYLES, type RightsState, visibleBox, withLevel,
} from './rightsPocState';

interface RightsPoc {
  state: RightsState;
  getLevel(key: string): Level;
  cycle(key: string): void;
  setLevel(key: string, level: Level): void;
  setGroup(id: string): void;
  togglePreview(): void;
  reset(): void;
  configuredCount: number;
}

const RightsPocContext = createContext<RightsPoc | null>(null);

export function RightsPocProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState(initialRightsState);
  const value = useMemo<RightsPoc>(
    () => ({
      state,
      getLevel: (key) => levelOf(state, key),
      cycle: (key) => setState((s) => cycled(s, key)),
      setLevel: (key, level) => setState((s) => withLevel(s, key, level)),
      setGroup: (id) => setState((s) => ({ ...s, activeGroupId: id })),
      togglePreview: () => setState((s) => ({ ...s, preview: !s.preview })),
      reset: () => setState(resetLevels),
      configuredCount: configuredCount(state),
    }),
    [state],
  );
  return <RightsPocContext.Provider value={value}>{children}</RightsPocContext.Provider>;
}

export function useRightsPoc(): RightsPoc {
  const value = useContext(RightsPocContext);
  if (!value) throw new Error('useRightsPoc doit être utilisé dans <RightsPocProvider>');
  return value;
}

interface Target {
  key: string;
  kind: 'field' | 'column';
  element: HTMLElement;
  box: Box;
}

function scrollingAncestor(el: HTMLElement, area: HTMLElement): HTMLElement {
  for (let p = el.parentElement; p && p !== area; p = p.parentElement) {
    const overflow = getComputedStyle(p).overflowY;
    if ((overflow === 'auto' || overflow === 'scroll') && p.scrollHeight > p.clientHeight) return p;
  }
  return area;
}

/** The targets of the sheet area with their visible boxes, relative to the area. */
function measureTargets(area: HTMLElement, sheet: HTMLElement): Target[] {
  const origin = area.getBoundingClientRect();
  const rel = (r: DOMRect): Box => ({ top: r.top - origin.top, left: r.left - origin.left, width: r.width, height: r.height });
  const seen = new Set<string>();
  const out: Target[] = [];
  const add = (el: HTMLElement, key: string, kind: Target['kind']) => {
    if (seen.has(key)) return;
    const box = visibleBox(rel(el.getBoundingClientRect()), rel(scrollingAncestor(el, area).getBoundingClientRect()));
    if (!box) return;
    seen.add(key);
    out.push({ key, kind, element: el, box });
  };
  for (const el of sheet.querySelectorAll<HTMLElement>('[data-field]')) if (el.tagName !== 'TD' && !el.closest('td')) add(el, `Client.${el.dataset.field}`, 'field');
  for (const el of sheet.querySelectorAll<HTMLElement>('th[data-column-key]')) add(el, `col:${el.dataset.columnKey}`, 'column');
  return out;
}

/** The targets, measured at most once per animation frame on scroll, resize and content changes. */
function useTargets(area: HTMLElement | null, sheet: HTMLElement | null): Target[] {
  const [targets, setTargets] = useState<Target[]>([]);
  useLayoutEffect(() => {
    if (!area || !sheet) return;
    let frame: number | null = null;
    const schedule = () => {
      if (frame !== null) return;
      frame = requestAnimationFrame(() => {
        frame = null;
        setTargets(measureTargets(area, sheet));
      });
    };
    schedule();
    area.addEventListener('scroll', schedule, true);
    window.addEventListener('resize', schedule);
    const resized = new ResizeObserver(schedule);
    resized.observe(area);
    // The sheet's own changes (not the overlay's, nor the level classes this page sets).
    const changed = new MutationObserver(schedule);
    changed.observe(sheet, { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ['style', 'hidden', 'open', 'aria-expanded', 'aria-selected'] });
    return () => {
      if (frame !== null) cancelAnimationFrame(frame);
      area.removeEventListener('scroll', schedule, true);
      window.removeEventListener('resize', schedule);
      resized.disconnect();
      changed.disconnect();
    };
  }, [area, sheet]);
  return targets;
}

const DASH_CLASSES = Object.values(RIGHT_LEVEL_STYLES).map((s) => s.dashClass);

function Overlay({ targets }: { targets: Target[] }) {
  const rights = useRightsPoc();
  const { preview } = rights.state;
  // Fields carry their level's dashed border while editing, none in the preview.
  useEffect(() => {
    for (const t of targets) {
      if (t.kind !== 'field') continue;
      t.element.classList.remove(...DASH_CLASSES);
      if (!preview) t.element.classList.add(RIGHT_LEVEL_STYLES[rights.getLevel(t.key)].dashClass);
    }
    return () => {
      for (const t of targets) t.element.classList.remove(...DASH_CLASSES);
    };
  }, [targets, preview, rights]);
  return (
    <div className="pointer-events-none absolute inset-0 z-20" data-testid="rights-overlay">
      {targets.map((t) => {
        const level = rights.getLevel(t.key);
        const style = RIGHT_LEVEL_STYLES[level];
        const place = { top: t.box.top, left: t.box.left, width: t.box.width, height: t.box.height };
        if (preview) {
          if (level === AccessLevel.Modify) return null;
          if (level === AccessLevel.None)
            return (
              <div key={t.key} data-target={t.key} data-veil="hidden" className="absolute flex items-center justify-center rounded bg-base-300 text-xs font-semibold opacity-100" style={place}>
                Caché
              </div>
            );
          return <div key={t.key} data-target={t.key} data-veil="read" className={`absolute rounded ${style.veil}`} style={place} />;
        }
        return (
          <button
            key={t.key}
            type="button"
            data-target={t.key}
            data-level={level}
            title={`${t.kind === 'column' ? t.key.slice(4) : t.key} — clic pour changer de droit`}
            className="pointer-events-auto absolute cursor-pointer rounded bg-transparent"
            style={{ ...place, ...(t.kind === 'column' ? { border: `2px dashed ${style.dash}` } : {}) }}
            onClick={() => rights.cycle(t.key)}
          />
        );
      })}
    </div>
  );
}

function SidePanel({ clients, clientId, onClient }: { clients: EntityRecord[]; clientId: string; onClient: (id: string) => void }) {
  const rights = useRightsPoc();
  const [open, setOpen] = useState(true);
  const [query, setQuery] = useState('');
  const shown = clients.filter((c) => String(c.Reference ?? '').toLowerCase().includes(query.trim().toLowerCase())).slice(0, 50);
  return (
    <aside className={`flex shrink-0 flex-col gap-4 border-l border-base-300 bg-base-100 p-3 ${open ? 'w-80' : 'w-10'}`} data-testid="rights-panel">
      <div className="flex items-center gap-2">
        <button type="button" className="btn btn-ghost btn-xs" aria-label="Édition des droits" onClick={() => setOpen((o) => !o)}>
          {open ? <PanelRightClose className="size-4" /> : <PanelRightOpen className="size-4" />}
        </button>
        {open && <h3 className="font-semibold">Édition des droits</h3>}
      </div>
      {open && (
        <>
          <section className="flex flex-col gap-1">
            <h4 className="text-xs font-semibold uppercase opacity-60">Client de démo</h4>
            <input type="search" className="input input-sm w-full" placeholder="Rechercher une référence" value={query} onChange={(e) => setQuery(e.target.value)} />
            <select className="select select-sm w-full" value={clientId} onChange={(e) => onClient(e.target.value)} data-testid="rights-client">
              <option value="" disabled>
                Choisir un client…
              </option>
              {shown.map((c) => (
                <option key={String(c.Id)} value={String(c.Id)}>
                  {String(c.Reference ?? c.Id)}
                </option>
              ))}
            </select>
          </section>
          <section className="flex flex-col gap-1">
            <h4 className="text-xs font-semibold uppercase opacity-60">Affichage</h4>
            <label className="flex items-center gap-2 text-sm">
              <input type="checkbox" className="toggle toggle-sm" checked={rights.state.preview} onChange={rights.togglePreview} data-testid="rights-preview" />
              Aperçu — vue du groupe
            </label>
            <p className="text-xs opacity-70">{rights.state.preview ? 'Fiche telle que le groupe la verrait (non éditable).' : 'Édition : clique un champ ou une colonne pour changer son droit.'}</p>
          </section>
          <section className="flex flex-col gap-1">
            <h4 className="text-xs font-semibold uppercase opacity-60">Groupe</h4>
            <div className="join">
              {POC_ROLES.map((r) => (
                <button key={r.id} type="button" className={`btn join-item btn-sm ${rights.state.activeGroupId === r.id ? 'btn-primary' : ''}`} onClick={() => rights.setGroup(r.id)} data-group={r.id}>
                  {r.label}
                </button>
              ))}
            </div>
          </section>
          <section className="flex flex-col gap-1">
            <h4 className="text-xs font-semibold uppercase opacity-60">Légende</h4>
            <div className="flex gap-2">
              {Object.values(RIGHT_LEVEL_STYLES).map((s) => (
                <span key={s.label} className={`badge ${s.chip}`}>
                  {s.label}
                </span>
              ))}
            </div>
          </section>
          <footer className="mt-auto flex items-center justify-between text-sm">
            <span data-testid="rights-count">{rights.configuredCount} cible(s) configurée(s)</span>
            <button type="button" className="btn btn-sm" onClick={rights.reset}>
              <RotateCcw className="size-4" />
              Reset
            </button>
          </footer>
        </>
      )}
    </aside>
  );
}

/** The client sheet whose rights the preview shows: the screens pass theirs in. */
export type PreviewedClientSheet = ComponentType<{ entityId: string }>;

function RightsPocContent({ ClientSheet }: { ClientSheet: PreviewedClientSheet }) {
  const [area, setArea] = useState<HTMLDivElement | null>(null);
  const [sheet, setSheet] = useState<HTMLDivElement | null>(null);
  const [clientId, setClientId] = useState('');
  const [clients, setClients] = useState<EntityRecord[]>([]);
  const targets = useTargets(area, clientId ? sheet : null);
  const loaded = useRef(false);
  useEffect(() => {
    if (loaded.current) return;
    loaded.current = true;
    const store = getStoreByName('client');
    if (!store) return;
    void store.getAll(50, 1).then(
      () => setClients([...store.itemsCache.values()]),
      () => undefined,
    );
  }, []);
  const onClient = useCallback((id: string) => setClientId(id), []);
  return (
    <div className="flex h-full min-h-0" data-testid="rights-poc">
      <div ref={setArea} className="relative min-h-0 flex-1 overflow-hidden" data-testid="rights-sheet">
        {clientId ? (
          <>
            <div ref={setSheet} className="h-full">
              <ClientSheet key={clientId} entityId={clientId} />
            </div>
            <Overlay targets={targets} />
          </>
        ) : (
          <p className="p-6 text-center opacity-70">Choisis un client dans le panneau de droite pour prévisualiser l&apos;édition des droits.</p>
        )}
      </div>
      <SidePanel clients={clients} clientId={clientId} onClient={onClient} />
    </div>
  );
}

export function RightsPocPage({ clientSheet }: { clientSheet: PreviewedClientSheet }) {
  return (
    <RightsPocProvider>
      <RightsPocContent ClientSheet={clientSheet} />
    </RightsPocProvider>
  );
}
