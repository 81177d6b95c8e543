// The theme builder tab: twenty colours, three radii, a font and a colour scheme, previewed
// live on the whole window while the tab is open, saved locally, exported and imported as JSON.
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { notify } from '../../../kit/dialogs/notify';
import { useCurrentTabId } from '../../../kit/sheet/useCurrentTabId';
import { saveTextFile } from '../../files/utils/saveTextFile';
import { useTabsStore } from '../../tabs/state/useTabsStore';
import type { ColorKey } from '../state/CustomTheme';
import { COLOR_KEYS, COLOR_VARIABLES } from '../state/CustomTheme';
import { type BuilderSection, useThemeBuilderStore } from '../state/useThemeBuilderStore';
import { normalizeHexInput } from '../utils/normalizeHexInput';
import { themeFileName } from '../utils/themeFileName';
import { readStoredTheme } from '../utils/themeChoice';
import { DEFAULT_THEME } from '../utils/themes';
import { FILE_SIZE_LIMITS, fileSizeRefusal } from '../../../kit/files/fileSizeRefusal';

const LIGHT_PRESETS = [
  ['vorlane-light', 'Vorlane Light'],
  ['solarized-light', 'Solarized Light'],
  ['catppuccin-latte', 'Catppuccin Latte'],
  ['rosepine-dawn', 'Rosé Pine Dawn'],
] as const;
const DARK_PRESETS = [
  ['vorlane-dark', 'Vorlane Dark'],
  ['dracula', 'Dracula'],
  ['nord', 'Nord'],
  ['gruvbox', 'Gruvbox Dark'],
  ['rosepine', 'Rosé Pine'],
] as const;

const CORE_FIELDS: [ColorKey, string][] = [['primary', 'Primaire'], ['secondary', 'Secondaire'], ['accent', 'Accent'], ['neutral', 'Neutre']];
const BASE_FIELDS: [ColorKey, string][] = [['base100', 'Base 100'], ['base200', 'Base 200'], ['base300', 'Base 300'], ['baseContent', 'Texte de base']];
const STATE_FIELDS: [ColorKey, string][] = [['info', 'Info'], ['success', 'Succes'], ['warning', 'Avertissement'], ['error', 'Erreur']];
const RADIUS_PRESETS: [string, string][] = [['Carre', '0'], ['Petit', '0.25rem'], ['Moyen', '0.5rem'], ['Grand', '1rem'], ['Tres grand', '1.5rem'], ['Arrondi', '9999px']];
const FAMILIES = ['"Inter", system-ui, sans-serif', '"Fira Code", monospace', '"Source Code Pro", monospace', '"JetBrains Mono", monospace', 'Roboto, sans-serif', '"Open Sans", sans-serif', 'Poppins, sans-serif', 'Montserrat, sans-serif', 'system-ui, sans-serif'];
const FAMILY_LABELS = ['Inter', 'Fira Code', 'Source Code Pro', 'JetBrains Mono', 'Roboto', 'Open Sans', 'Poppins', 'Montserrat', 'System UI'];

/** A stored radius as slider rem: "0" is 0, px are /16, 9999px or more shows as 2. */
function radiusToRem(value: string): number {
  const v = value.trim();
  if (v.endsWith('px')) {
    const px = parseFloat(v);
    return px >= 9999 ? 2 : Math.min(2, px / 16);
  }
  const n = parseFloat(v);
  return Number.isFinite(n) ? Math.min(2, n) : 0;
}

function ColorField({ colorKey, label, description }: { colorKey: ColorKey; label: string; description?: string }) {
  const value = useThemeBuilderStore((s) => s.currentTheme.colors[colorKey]);
  const [text, setText] = useState(value);
  useEffect(() => setText(value), [value]);
  const commit = () => {
    const hex = normalizeHexInput(text);
    if (hex) useThemeBuilderStore.getState().updateColor(colorKey, hex);
    else setText(value);
  };
  return (
    <label className="flex items-center gap-2 py-1" data-color-field={colorKey}>
      <input type="color" className="h-8 w-10 cursor-pointer rounded border border-base-300" value={value} onChange={(e) => useThemeBuilderStore.getState().updateColor(colorKey, e.target.value)} />
      <input
        className="input input-bordered input-xs w-24 font-mono"
        maxLength={7}
        value={text}
        onChange={(e) => setText(e.target.value)}
        onBlur={commit}
        onKeyDown={(e) => e.key === 'Enter' && commit()}
      />
      <span className="h-6 w-6 rounded border border-base-300" style={{ background: value }} />
      <span className="flex flex-col">
        <span className="text-sm">{label}</span>
        {description && <span className="text-xs text-base-content/60">{description}</span>}
      </span>
    </label>
  );
}

function ColorSection({ title, fields, withContent }: { title: string; fields: [ColorKey, string][]; withContent: boolean }) {
  return (
    <section>
      <h3 className="mb-2 font-semibold">{title}</h3>
      {fields.map(([key, label]) => (
        <div key={key}>
          <ColorField colorKey={key} label={label} />
          {withContent && <ColorField colorKey={`${key}Content` as ColorKey} label={`${label} (texte)`} description="Couleur du texte sur ce fond" />}
        </div>
      ))}
    </section>
  );
}

function RadiusSection() {
  const radius = useThemeBuilderStore((s) => s.currentTheme.borderRadius);
  const rows: [keyof typeof radius, string][] = [['roundedBox', 'Boites (cards, modals)'], ['roundedBtn', 'Boutons'], ['roundedBadge', 'Badges']];
  return (
    <section className="space-y-3">
      {rows.map(([key, label]) => (
        <div key={key}>
          <div className="flex justify-between text-sm">
            <span>{label}</span>
            <span className="font-mono">{radius[key]}</span>
          </div>
          <input
            type="range"
            min={0}
            max={2}
            step={0.125}
            className="range range-xs"
            value={radiusToRem(radius[key])}
            onChange={(e) => useThemeBuilderStore.getState().updateBorderRadius(key, Number(e.target.value) === 0 ? '0' : `${e.target.value}rem`)}
          />
          <div className="mt-1 flex flex-wrap gap-1">
            {RADIUS_PRESETS.map(([name, value]) => (
              <button key={name} type="button" className={`btn btn-xs ${radius[key] === value ? 'btn-primary' : ''}`} onClick={() => useThemeBuilderStore.getState().updateBorderRadius(key, value)}>
                {name}
              </button>
            ))}
          </div>
        </div>
      ))}
      <div className="flex gap-3">
        <div className="h-12 w-16 border border-base-300 bg-base-200" style={{ borderRadius: 'var(--rounded-box)' }} />
        <div className="btn btn-primary btn-sm">Bouton</div>
        <div className="badge badge-secondary">Badge</div>
      </div>
    </section>
  );
}

function FontSection() {
  const extras = useThemeBuilderStore((s) => s.currentTheme.extras);
  return (
    <section className="space-y-3">
      <h3 className="font-semibold">Police et schema</h3>
      <label className="block text-sm">
        Police de caracteres
        <select className="select select-bordered select-sm mt-1 w-full" value={extras.fontFamily} onChange={(e) => useThemeBuilderStore.getState().updateExtras({ fontFamily: e.target.value })}>
          {FAMILIES.map((family, i) => (
            <option key={family} value={family} style={{ fontFamily: family }}>
              {FAMILY_LABELS[i]}
            </option>
          ))}
        </select>
      </label>
      <p className="rounded-box bg-base-200 p-3" style={{ fontFamily: extras.fontFamily }}>
        Portez ce vieux whisky au juge blond qui fume. 0123456789
      </p>
      <div className="text-sm">
        Schema de couleurs
        <div className="join mt-1 flex">
          {(['light', 'dark'] as const).map((scheme) => (
            <button key={scheme} type="button" className={`btn join-item btn-sm ${extras.colorScheme === scheme ? 'btn-primary' : ''}`} onClick={() => useThemeBuilderStore.getState().updateExtras({ colorScheme: scheme })}>
              {scheme === 'light' ? 'Clair' : 'Sombre'}
            </button>
          ))}
        </div>
        <p className="mt-1 text-xs text-base-content/60">Influence le comportement des composants et scrollbars</p>
      </div>
    </section>
  );
}

function Preview() {
  const scale = useThemeBuilderStore((s) => s.previewScale);
  return (
    <div className="flex h-full flex-col">
      <div className="mb-2 flex items-center gap-3">
        <h3 className="font-semibold">Apercu en direct</h3>
        <input type="range" min={0.5} max={1.5} step={0.1} value={scale} className="range range-xs w-40" onChange={(e) => useThemeBuilderStore.getState().setPreviewScale(Number(e.target.value))} />
        <span className="text-sm">{Math.round(scale * 100)}%</span>
      </div>
      <div className="overflow-auto rounded-box border border-base-300 bg-base-100 p-4">
        <div style={{ transform: `scale(${scale})`, transformOrigin: 'top left' }} className="space-y-4">
          <h1 className="text-2xl font-bold">Titre principal</h1>
          <p className="text-base-content/80">Un paragraphe de texte pour juger la lisibilité du thème.</p>
          <div className="flex flex-wrap gap-2">
            <button type="button" className="btn btn-primary btn-sm">Primaire</button>
            <button type="button" className="btn btn-secondary btn-sm">Secondaire</button>
            <button type="button" className="btn btn-accent btn-sm">Accent</button>
            <button type="button" className="btn btn-neutral btn-sm">Neutre</button>
          </div>
          <div className="flex flex-wrap gap-2">
            <span className="badge badge-info">Info</span>
            <span className="badge badge-success">Succès</span>
            <span className="badge badge-warning">Attention</span>
            <span className="badge badge-error">Erreur</span>
          </div>
          <div className="card bg-base-200 shadow">
            <div className="card-body p-4">
              <h2 className="card-title text-base">Carte</h2>
              <input className="input input-bordered input-sm" placeholder="Champ de saisie" />
              <label className="flex items-center gap-2 text-sm">
                <input type="checkbox" className="checkbox checkbox-primary checkbox-sm" defaultChecked /> Case à cocher
              </label>
            </div>
          </div>
          <div role="alert" className="alert alert-info py-2 text-sm">Une alerte d'information</div>
          <div role="tablist" className="tabs tabs-bordered">
            <span role="tab" className="tab tab-active">Onglet 1</span>
            <span role="tab" className="tab">Onglet 2</span>
          </div>
        </div>
      </div>
    </div>
  );
}

/** The named theme back on the window, the builder's inline values gone. */
function restoreNamedTheme(): void {
  const root = document.documentElement;
  for (const key of COLOR_KEYS) root.style.removeProperty(COLOR_VARIABLES[key]);
  for (const name of ['--rounded-box', '--rounded-btn', '--rounded-badge']) root.style.removeProperty(name);
  root.style.colorScheme = '';
  document.body.style.fontFamily = '';
  root.setAttribute('data-theme', readStoredTheme() || DEFAULT_THEME);
}

export function ThemeBuilderPage() {
  const { t } = useTranslation('themeBuilder');
  const tabId = useCurrentTabId();
  const isActive = useTabsStore((s) => s.activeTabId === tabId);
  const name = useThemeBuilderStore((s) => s.currentTheme.name);
  const isDirty = useThemeBuilderStore((s) => s.isDirty);
  const section = useThemeBuilderStore((s) => s.activeSection);
  const file = useRef<HTMLInputElement>(null);
  useEffect(() => {
    useThemeBuilderStore.getState().applyTheme();
    return restoreNamedTheme;
  }, []);
  if (!isActive) return null;
  const store = useThemeBuilderStore.getState();
  const sections: [BuilderSection, string, string][] = [
    ['colors', 'sections.coreColors', 'Principales'],
    ['base', 'sections.baseColors', 'Base'],
    ['state', 'sections.stateColors', 'Etats'],
    ['radius', 'sections.borderRadius', 'Arrondis'],
    ['font', 'sections.font', 'Police'],
  ];
  const exportTheme = () =>
    void saveTextFile(themeFileName(name), store.exportTheme(), { mimeType: 'application/json', extension: 'json' }).catch(() => {});
  const importFile = async (chosen: File | undefined) => {
    if (!chosen) return;
    const tooLarge = fileSizeRefusal(chosen, FILE_SIZE_LIMITS.settings);
    if (tooLarge) {
      notify.error(tooLarge);
      return;
    }
    if (!useThemeBuilderStore.getState().importTheme(await chosen.text()))
      notify.error(t('import.error', { defaultValue: "Erreur lors de l'import du theme" }));
  };
  return (
    <div className="flex h-full flex-col" data-testid="theme-builder">
      <header className="flex flex-wrap items-center gap-2 border-b border-base-300 bg-base-100 p-3">
        <h2 className="text-lg font-semibold">{t('title', { defaultValue: 'Editeur de theme' })}</h2>
        <input
          className="input input-bordered input-sm w-48"
          placeholder={t('themeName', { defaultValue: 'Nom du theme' })}
          value={name}
          onChange={(e) => store.updateThemeName(e.target.value)}
          data-testid="theme-name"
        />
        {isDirty && <span className="badge badge-warning">{t('unsaved', { defaultValue: 'Non sauvegarde' })}</span>}
        <select className="select select-bordered select-sm" value="" onChange={(e) => e.target.value && store.loadPreset(e.target.value)} aria-label="Charger un preset">
          <option value="">Charger un preset</option>
          <optgroup label="Themes clairs">
            {LIGHT_PRESETS.map(([value, label]) => (
              <option key={value} value={value}>{label}</option>
            ))}
          </optgroup>
          <optgroup label="Themes sombres">
            {DARK_PRESETS.map(([value, label]) => (
              <option key={value} value={value}>{label}</option>
            ))}
          </optgroup>
        </select>
        <span className="flex-1" />
        <input ref={file} type="file" accept=".json" className="hidden" onChange={(e) => void importFile(e.target.files?.[0]).finally(() => (e.target.value = ''))} data-testid="theme-import-file" />
        <button type="button" className="btn btn-sm" onClick={() => file.current?.click()}>{t('actions.import', { defaultValue: 'Importer' })}</button>
        <button type="button" className="btn btn-sm" onClick={exportTheme} data-testid="theme-export">{t('actions.export', { defaultValue: 'Exporter' })}</button>
        <button type="button" className="btn btn-sm" disabled={!isDirty} onClick={() => store.revertChanges()}>{t('actions.revert', { defaultValue: 'Annuler les modifications' })}</button>
        <button type="button" className="btn btn-sm" onClick={() => store.resetToDefault()}>{t('actions.reset', { defaultValue: 'Reinitialiser' })}</button>
        <button type="button" className="btn btn-primary btn-sm" disabled={!isDirty} onClick={() => store.saveTheme()}>{t('actions.save', { defaultValue: 'Sauvegarder' })}</button>
      </header>
      <div className="grid min-h-0 flex-1 grid-cols-2 gap-4 overflow-hidden p-4">
        <div className="overflow-auto">
          <div className="join mb-4">
            {sections.map(([value, key, fallback]) => (
              <button key={value} type="button" className={`btn join-item btn-sm ${section === value ? 'btn-primary' : ''}`} onClick={() => store.setActiveSection(value)}>
                {t(key, { defaultValue: fallback })}
              </button>
            ))}
          </div>
          {section === 'colors' && <ColorSection title="Couleurs principales" fields={CORE_FIELDS} withContent />}
          {section === 'base' && <ColorSection title="Couleurs de fond" fields={BASE_FIELDS} withContent={false} />}
          {section === 'state' && <ColorSection title="Couleurs d'etat" fields={STATE_FIELDS} withContent />}
          {section === 'radius' && <RadiusSection />}
          {section === 'font' && <FontSection />}
        </div>
        <Preview />
      </div>
    </div>
  );
}
