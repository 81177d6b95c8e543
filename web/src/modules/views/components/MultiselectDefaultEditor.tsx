// The default value of a multiselect filter field over fixed options: a button naming the
// choice ("Tous", one or two labels, else how many), and a drop-down with a working selection
// searched in the option labels, confirmed by "Appliquer"; a press outside leaves it unchanged.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { filterContent } from '../../tables/filters/filterContent';
import type { FilterDefaultValueEditorProps } from '../state/viewSlots';

type Value = string | number | boolean;

export function MultiselectDefaultEditor({ item, onChange }: FilterDefaultValueEditorProps) {
  const { t } = useTranslation(['genericTable', 'controls']);
  const options = useMemo(() => item.spec.options ?? [], [item.spec.options]);
  const chosen = useMemo(() => (Array.isArray(item.defaultValue) ? (item.defaultValue as Value[]) : []), [item.defaultValue]);
  const [open, setOpen] = useState(false);
  const [working, setWorking] = useState<Value[]>([]);
  const [search, setSearch] = useState('');
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const away = (event: MouseEvent) => {
      if (box.current && event.target instanceof Node && !box.current.contains(event.target)) setOpen(false);
    };
    document.addEventListener('mousedown', away, true);
    return () => document.removeEventListener('mousedown', away, true);
  }, [open]);

  const labelOf = (value: Value) => {
    const option = options.find((o) => o.value === value);
    return option ? filterContent.optionLabel(option) : t('controls:entityLabel.unavailableShort');
  };
  const summary =
    chosen.length === 0
      ? t('controls:dropdown.all')
      : chosen.length <= 2
        ? chosen.map(labelOf).join(', ')
        : t('genericTable:filter.selectedCount', { count: chosen.length });
  const text = search.trim().toLowerCase();
  const shown = options.filter((o) => text === '' || filterContent.optionLabel(o).toLowerCase().includes(text));
  const toggle = (value: Value) => setWorking((w) => (w.includes(value) ? w.filter((v) => v !== value) : [...w, value]));

  return (
    <div ref={box} className="relative">
      <button
        type="button"
        className="btn btn-xs btn-outline w-full justify-start truncate font-normal"
        aria-label={item.label}
        onClick={() => {
          setWorking(chosen);
          setSearch('');
          setOpen((o) => !o);
        }}
      >
        {summary}
      </button>
      {open && (
        <div className="absolute right-0 z-10 mt-1 flex flex-col gap-1 rounded-box border border-base-300 bg-base-100 p-2 shadow-lg" style={{ minWidth: 220, maxWidth: 320 }} data-testid="multiselect-default-dropdown">
          <div className="text-xs font-semibold">Sélectionner</div>
          <input className="input input-xs input-bordered" placeholder={t('controls:dropdown.searchPlaceholder')} value={search} onChange={(e) => setSearch(e.target.value)} />
          <div className="flex gap-1">
            <button type="button" className="btn btn-ghost btn-xs" onClick={() => setWorking(options.map((o) => o.value))}>
              {t('controls:dropdown.all')}
            </button>
            <button type="button" className="btn btn-ghost btn-xs" onClick={() => setWorking([])}>
              {t('controls:dropdown.none')}
            </button>
          </div>
          <div className="max-h-48 overflow-y-auto">
            {shown.length === 0 ? (
              <div className="p-2 text-xs text-base-content/60">Aucun résultat</div>
            ) : (
              shown.map((o) => (
                <label key={String(o.value)} className="flex items-center gap-2 py-0.5 text-sm">
                  <input type="checkbox" className="checkbox checkbox-xs" checked={working.includes(o.value)} onChange={() => toggle(o.value)} />
                  {filterContent.optionLabel(o)}
                </label>
              ))
            )}
          </div>
          <button
            type="button"
            className="btn btn-primary btn-xs"
            onClick={() => {
              onChange(working.length === 0 ? undefined : working);
              setOpen(false);
            }}
          >
            Appliquer
          </button>
        </div>
      )}
    </div>
  );
}
