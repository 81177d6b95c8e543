// The planning views' dialog: the list of views, and the working copy of the selected one's
// general settings, card fields and panel fields. Selecting another view first writes the
// working copy into the one selected so far (never into the built-in view); apply keeps the
// dialog open; cancel reverts every view's unsaved changes and closes.
import { X } from 'lucide-react';
import { type ReactNode, useEffect, useMemo, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import { MODAL_LAYER_CLASS } from '../../../kit/dialogs/MODAL_LAYER_CLASS';
import { useModalFocus } from '../../../kit/dialogs/useModalFocus';
import { DualListEditor } from '../../views/components/DualListEditor';
import { PresetListPanel } from '../../views/components/PresetListPanel';
import { DualListSide } from '../../views/state/DualListSide';
import type { ViewPreset } from '../../views/utils/viewPresetTypes';
import type { PlanningGeneralSettings, PlanningViewContent } from '../planningViewConfig';
import type { LoadedPlanningFieldCatalog } from '../hooks/usePlanningFieldCatalog';
import type { PlanningViewPreset } from '../usePlanningViewPresets';
import { planningCore } from '../utils/planningCore';

const BUILT_IN = '__default__';
type Tab = 'general' | 'eventFields' | 'infoFields';
let lastTab: Tab = 'general';

interface Props {
  isOpen: boolean;
  onCancel: () => void;
  views: PlanningViewPreset[];
  selectedViewId: string;
  isReadOnly: boolean;
  currentContent: PlanningViewContent;
  catalog: LoadedPlanningFieldCatalog | null;
  onSelectView: (id: string) => void;
  onCreateView: () => void;
  onDeleteView: (id: string) => void;
  onUndoDeleteView: (id: string) => void;
  onRenameView: (id: string, name: string) => void;
  onToggleFavorite: (id: string) => void;
  onUpdateViewContent: (id: string, content: PlanningViewContent) => void;
  onApply: (content: PlanningViewContent) => void;
}

function FieldPicker(props: {
  keys: string[];
  onChange: (keys: string[]) => void;
  catalog: LoadedPlanningFieldCatalog | null;
  readOnly: boolean;
  title: string;
  subtitle: string;
}) {
  const { t } = useTranslation('planning');
  const { keys, onChange, catalog } = props;
  const active = useMemo(() => keys.filter((k) => catalog?.byKey.has(k)).map((k) => ({ key: k, label: catalog!.byKey.get(k)!.label })), [keys, catalog]);
  const grouped = useMemo(() => {
    const out: Record<string, { key: string; label: string }[]> = {};
    for (const f of catalog?.fields ?? []) {
      if (keys.includes(f.key)) continue;
      (out[f.group ?? 'appointment'] ??= []).push({ key: f.key, label: f.label });
    }
    return out;
  }, [keys, catalog]);
  const available = useMemo(() => Object.values(grouped).flat(), [grouped]);
  const guard = (run: () => string[]) => {
    if (!props.readOnly) onChange(run());
  };
  return (
    <DualListEditor
      activeItems={active}
      availableItems={available}
      groupedAvailableItems={grouped}
      isReadOnly={props.readOnly}
      onMoveItem={(key, _from, to, index) =>
        guard(() => (to === DualListSide.ACTIVE ? planningCore.insertFieldKeys(keys, [key], index) : planningCore.removeFieldKeys(keys, [key])))
      }
      onMoveItems={(moved, _from, to, index) =>
        guard(() => (to === DualListSide.ACTIVE ? planningCore.insertFieldKeys(keys, moved, index) : planningCore.removeFieldKeys(keys, moved)))
      }
      onReorderItems={(from, to) => guard(() => planningCore.reorderFieldKeys(keys, [active[from]!.key], to))}
      onReorderMultipleItems={(moved, target) => guard(() => planningCore.reorderFieldKeys(keys, moved, target))}
      activePanelTitle={props.title}
      activePanelSubtitle={props.subtitle}
      availablePanelTitle={t('configurator.availableFields')}
      searchPlaceholder={t('configurator.searchField')}
      emptyActiveMessage={t('configurator.dropHere')}
      emptyAvailableMessage={t('configurator.allShown')}
      noSearchResultsMessage={t('configurator.noField')}
    />
  );
}

function GeneralTab({ general, onChange, readOnly }: { general: PlanningGeneralSettings; onChange: (g: PlanningGeneralSettings) => void; readOnly: boolean }) {
  const { t } = useTranslation('planning');
  const hours = general.businessHours;
  const setHours = (part: 'morning' | 'afternoon', bound: 'start' | 'end', value: string) =>
    onChange({ ...general, businessHours: { ...hours, [part]: { ...hours[part], [bound]: value } } });
  const width = (n: number) => onChange({ ...general, columnWidth: planningCore.clampColumnWidth(n) });
  return (
    <div className="flex flex-col gap-4 p-2" data-general-tab>
      <fieldset className="flex flex-col gap-1">
        <legend className="font-bold">{t('general.layoutMode')}</legend>
        {(['vertical', 'horizontal'] as const).map((mode) => (
          <label key={mode} className="flex items-center gap-2">
            <input type="radio" className="radio radio-sm" disabled={readOnly} checked={general.layoutMode === mode} onChange={() => onChange({ ...general, layoutMode: mode })} data-layout={mode} />
            {t(mode === 'vertical' ? 'general.layoutVertical' : 'general.layoutHorizontal')}
          </label>
        ))}
      </fieldset>
      <fieldset className="flex flex-col gap-1">
        <legend className="font-bold">{t('general.display')}</legend>
        <span>
          {t('general.columnWidth')} <span className="text-xs opacity-60">{t('general.columnWidthBounds')}</span>
        </span>
        <div className="flex items-center gap-2">
          <input type="range" className="range range-sm flex-1" min={20} max={400} step={10} disabled={readOnly} value={general.columnWidth} onChange={(e) => width(Number(e.target.value))} />
          <input
            type="number"
            className="input input-sm input-bordered w-24"
            min={20}
            max={400}
            step={10}
            disabled={readOnly}
            defaultValue={general.columnWidth}
            key={general.columnWidth}
            onBlur={(e) => width(Number(e.target.value))}
            onKeyDown={(e) => e.key === 'Enter' && width(Number((e.target as HTMLInputElement).value))}
            data-column-width
          />
        </div>
        <span className="text-xs opacity-60">{t('general.columnWidthHint')}</span>
      </fieldset>
      <fieldset className="flex flex-col gap-1">
        <legend className="font-bold">{t('general.timeScale')}</legend>
        <label className="flex items-center gap-2">
          {t('general.slotDuration')}
          <select className="select select-sm select-bordered" disabled={readOnly} value={general.slotDuration} onChange={(e) => onChange({ ...general, slotDuration: e.target.value })}>
            {(['00:15:00', '00:30:00', '00:45:00', '01:00:00'] as const).map((v, i) => (
              <option key={v} value={v}>
                {t(['general.slot15', 'general.slot30', 'general.slot45', 'general.slot60'][i]!)}
              </option>
            ))}
          </select>
        </label>
        <span className="text-xs opacity-60">{t('general.slotDurationHint')}</span>
      </fieldset>
      <fieldset className="flex flex-col gap-1">
        <legend className="font-bold">{t('general.workingHours')}</legend>
        {(['morning', 'afternoon'] as const).map((part) => (
          <div key={part} className="flex items-center gap-2">
            <span className="w-24">{t(part === 'morning' ? 'general.morning' : 'general.afternoon')}</span>
            {(['start', 'end'] as const).map((bound) => (
              <label key={bound} className="flex items-center gap-1">
                {t(bound === 'start' ? 'general.start' : 'general.end')}
                <input type="time" className="input input-sm input-bordered" disabled={readOnly} value={hours[part][bound]} onChange={(e) => setHours(part, bound, e.target.value)} />
              </label>
            ))}
          </div>
        ))}
        <span className="text-xs opacity-60">{t('general.workingHoursHint')}</span>
      </fieldset>
    </div>
  );
}

export function PlanningConfigurator(p: Props) {
  const { t } = useTranslation('planning');
  const [tab, setTab] = useState<Tab>(lastTab);
  const [copy, setCopy] = useState<PlanningViewContent>(p.currentContent);
  // Starring or renaming a view changes its record but not its content: the working copy is
  // taken again only when the dialog opens, another view is selected or the content itself
  // changes (a revert), never on a new object of the same content.
  const contentText = JSON.stringify(p.currentContent);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- compared by content
  useEffect(() => setCopy(p.currentContent), [p.isOpen, contentText, p.selectedViewId]);
  useEffect(() => {
    lastTab = tab;
  }, [tab]);
  if (!p.isOpen) return null;
  const readOnly = p.isReadOnly;
  const presets: ViewPreset[] = p.views.map((v) => ({ id: v.id, name: v.name, isDefault: v.isDefault, isHardcoded: v.isHardcoded, isDeleted: v.isDeleted, apiView: v.apiView }));
  const selectView = (id: string) => {
    if (p.selectedViewId !== BUILT_IN) p.onUpdateViewContent(p.selectedViewId, copy);
    p.onSelectView(id);
  };
  const tabs: [Tab, string][] = [
    ['general', t('configurator.generalTab')],
    ['eventFields', t('configurator.eventFieldsTab')],
    ['infoFields', t('configurator.infoFieldsTab')],
  ];
  return (
    <ConfiguratorLayer label={t('configurator.title')} onCancel={p.onCancel}>
      <div className="flex items-center gap-2">
        <h3 className="font-bold text-lg">{t('configurator.title')}</h3>
        <div role="tablist" className="tabs tabs-boxed tabs-sm">
          {tabs.map(([key, label]) => (
            <button key={key} type="button" role="tab" className={`tab ${tab === key ? 'tab-active' : ''}`} onClick={() => setTab(key)} data-tab={key}>
              {label}
            </button>
          ))}
        </div>
        {readOnly && <span className="badge badge-warning">{t('configurator.readOnly')}</span>}
        <div className="flex-1" />
        <button type="button" className="btn btn-sm btn-ghost btn-square" title={t('configurator.close')} aria-label={t('configurator.close')} onClick={p.onCancel}>
          <X className="size-4" />
        </button>
      </div>
      <div className="flex flex-1 min-h-0 gap-2">
        <PresetListPanel
          className="w-64"
          presets={presets}
          selectedPresetId={p.selectedViewId}
          onSelectPreset={selectView}
          onCreatePreset={p.onCreateView}
          onDeletePreset={p.onDeleteView}
          onUndoDeletePreset={p.onUndoDeleteView}
          onRenamePreset={p.onRenameView}
          onToggleFavorite={p.onToggleFavorite}
          title={t('configurator.views')}
          createButtonLabel={t('configurator.newView')}
          detailTitle={t('configurator.viewSettings')}
        />
        <div className="flex-1 min-h-0 overflow-auto">
          {tab === 'general' && <GeneralTab general={copy.general} readOnly={readOnly} onChange={(general) => setCopy({ ...copy, general })} />}
          {tab === 'eventFields' && (
            <FieldPicker keys={copy.eventFields} catalog={p.catalog} readOnly={readOnly} title={t('configurator.shownFields')} subtitle={t('configurator.shownFieldsHint')} onChange={(eventFields) => setCopy({ ...copy, eventFields })} />
          )}
          {tab === 'infoFields' && (
            <FieldPicker keys={copy.infoFields} catalog={p.catalog} readOnly={readOnly} title={t('configurator.formFields')} subtitle={t('configurator.formFieldsHint')} onChange={(infoFields) => setCopy({ ...copy, infoFields })} />
          )}
        </div>
      </div>
      <div className="flex justify-end gap-2">
        <button type="button" className="btn btn-sm btn-ghost" onClick={p.onCancel} data-cancel>
          {t('configurator.cancel')}
        </button>
        <button type="button" className="btn btn-sm btn-primary" onClick={() => p.onApply(copy)} data-apply>
          {t('configurator.apply')}
        </button>
      </div>
    </ConfiguratorLayer>
  );
}

/**
 * The dialog's layer over the whole window, a child of the body: drawn inside the page, the
 * dialog stood in the page's flow (the stylesheet has no modal component), between the
 * calendar's day header and its grid. The backdrop and Escape cancel.
 */
function ConfiguratorLayer({ label, onCancel, children }: { label: string; onCancel: () => void; children: ReactNode }) {
  const panel = useRef<HTMLDivElement>(null);
  useModalFocus(panel, onCancel);
  return createPortal(
    <div className={MODAL_LAYER_CLASS}>
      <div className="absolute inset-0 bg-black/40" data-dialog-backdrop="" onClick={onCancel} />
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        className="relative flex h-[80vh] w-full max-w-5xl flex-col gap-2 rounded-box bg-base-100 p-4 shadow-2xl"
        data-planning-configurator
      >
        {children}
      </div>
    </div>,
    document.body,
  );
}
