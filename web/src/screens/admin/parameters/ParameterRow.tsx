// One row of the parameter page, drawn by its control: the setting's field bound to its
// record (read-only when the record does not exist), a user preference, a layout line, a
// grid of settings or one of the page's panels.
import { AlertTriangle, FolderOpen } from 'lucide-react';
import { memo, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { trimTimeToMinutes } from '../../../kit/dates/trimTimeToMinutes';
import { useInterfaceTranslation } from '../../../kit/hooks/useInterfaceTranslation';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { formatNumberEntry } from '../../../kit/fields/formatNumberEntry';
import { NumberInput } from '../../../kit/fields/NumberInput';
import { TextInput } from '../../../kit/fields/TextInput';
import { normalizeRichText } from '../../../kit/richText/normalizeRichText';
import { RichTextEditor } from '../../../kit/richText/RichTextEditor';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { interfaceLocale } from '../../../kit/fields/interfaceLocale';
import { sanitizeHtml } from '../../../modules/tables/cells/sanitizeHtml';
import { isDesktopApp } from '../../../utils/isDesktopApp';
import type { ParameterDescriptor } from '../adminCatalogues';
import { DeviceDesignationField } from './DeviceDesignationField';
import { EditOnFocus, type PlainField } from './EditOnFocus';
import { InfoLabelsPanel } from './InfoLabelsPanel';
import { LibraryFavoritesPanel } from './LibraryFavoritesPanel';
import { MountWhenVisible } from './MountWhenVisible';
import { isUserRowModified, rowValue, userRowValue, writeRow, writeUserRow } from './parameterEdits';
import { ReferenceTablesPanel } from './ReferenceTablesPanel';

export interface ParameterRowContext {
  records: ReadonlyMap<string, EntityRecord>;
  modifiedIds: ReadonlySet<string>;
  label: (row: ParameterDescriptor) => string;
  /** The parameter store's change counter (the modified marks change in place). */
  version: number;
  /** The user configuration's change counter, for the user rows. */
  userVersion: number;
  /** The reference table to show first, with the stamp of the request. */
  preselectedEntity?: { entity: string; ts: number };
  /** The fields are drawn as text until focused or clicked (see EditOnFocus). */
  plain?: boolean;
  /** Why the session may not change the company's parameters: every company row is then read only. */
  refusal?: string;
}

const toConditions = (row: ParameterDescriptor) =>
  row.storeFilter?.map((f) => ({ Rule: { [f.field]: typeof f.value === 'boolean' ? String(f.value) : f.value } }));

const text = (v: unknown) => (typeof v === 'string' ? v : v === undefined || v === null ? '' : String(v));

/** Drawn again only when its row or the context changes, not when a search hides others. */
export const ParameterRow = memo(function ParameterRow({ row, ctx, bare = false }: { row: ParameterDescriptor; ctx: ParameterRowContext; bare?: boolean }) {
  const { t } = useInterfaceTranslation('parameterPage');
  switch (row.control) {
    case 'heading':
      return <h4 className="border-b border-base-300 pb-1 text-sm font-semibold">{t(row.labelText!)}</h4>;
    case 'label':
      return <span className="self-center text-sm font-medium">{t(row.labelText!)}</span>;
    case 'info':
      return (
        <div role="alert" className="alert alert-warning py-2 text-sm">
          <AlertTriangle className="size-4" aria-hidden />
          <span>{t(row.labelText!)}</span>
        </div>
      );
    case 'grid':
      return <ParameterGridRow key={row.name} row={row} ctx={ctx} />;
    case 'info-labels-panel':
      return <InfoLabelsPanel />;
    case 'library-favorites-panel':
      return <LibraryFavoritesPanel />;
    case 'reference-tables-panel':
      return <ReferenceTablesPanel preselected={ctx.preselectedEntity} />;
    default: {
      // A list that keeps its elements from one row to another (the search's results) keeps
      // a row's text; a control, with its own state (a select's options, a draft), is made
      // again for another row.
      const control =
        row.scope === 'user' ? <UserRow key={row.name} row={row} label={ctx.label(row)} /> : <SettingRow key={row.name} row={row} ctx={ctx} bare={bare} />;
      const plain = ctx.plain ? plainField(row, ctx, bare, t) : null;
      return plain ? <EditOnFocus id={row.name} plain={plain}>{control}</EditOnFocus> : control;
    }
  }
});

/**
 * The row as text, as its control shows it, for the controls that are a box, a select of
 * fixed options or a check box; null for the others (drawn as they are).
 */
function plainField(row: ParameterDescriptor, ctx: ParameterRowContext, bare: boolean, t: (key: string) => string): PlainField | null {
  const optionText = (value: string) => {
    const option = row.options?.find((o) => o.value === value);
    return option ? { text: option.labelKey ? t(option.labelKey) : '', option: true } : { text: value };
  };
  if (row.scope === 'user') {
    const value = userRowValue(row);
    const base = { label: ctx.label(row), readOnly: false, isModified: isUserRowModified(row) };
    return row.control === 'checkbox' ? { ...base, kind: 'checkbox', text: String(value === true) } : { ...base, kind: 'select', ...optionText(text(value)) };
  }
  // A grid's cells of number are as wide as an input is by itself (the grid's table is sized
  // by them): they stay inputs.
  if (row.local || row.secret || (bare && row.control !== 'checkbox')) return null;
  const record = ctx.records.get(row.name);
  const value = rowValue(row, record);
  const base = {
    label: bare ? undefined : ctx.label(row),
    readOnly: !record || ctx.refusal !== undefined,
    readOnlyReason: record ? ctx.refusal : t('readOnlyMissing'),
    isModified: !!record && typeof record.Id === 'string' && ctx.modifiedIds.has(record.Id),
  };
  switch (row.control) {
    case 'checkbox':
      return { ...base, kind: 'checkbox', text: String(value === true) };
    case 'number':
      return {
        ...base,
        kind: 'input',
        text: formatNumberEntry(typeof value === 'number' ? value : undefined, undefined, interfaceLocale()),
        placeholder: '0',
        prefix: row.prefix,
        suffix: row.suffix ?? row.grid?.suffix,
      };
    case 'select':
      return row.storeName ? null : { ...base, kind: 'select', ...optionText(text(value)) };
    case 'time':
      return { ...base, kind: 'input', text: text(value) === '' ? '' : trimTimeToMinutes(text(value)), placeholder: 'HH:MM' };
    case 'file-path':
    case 'folder-path':
      // The desktop's "Parcourir…" button beside it stays a button.
      return isDesktopApp() ? null : { ...base, kind: 'input', text: text(value) };
    case 'text':
      return { ...base, kind: 'input', text: text(value) };
    default:
      return null;
  }
}

function UserRow({ row, label }: { row: ParameterDescriptor; label: string }) {
  const { t } = useInterfaceTranslation('parameterPage');
  const value = userRowValue(row);
  const isModified = isUserRowModified(row);
  if (row.control === 'checkbox')
    return <Checkbox label={label} checked={value === true} isModified={isModified} onChange={(v) => writeUserRow(row, v)} />;
  return (
    <SmartCombobox
      label={label}
      inputSize="sm"
      allowClear={false}
      isModified={isModified}
      value={text(value)}
      options={(row.options ?? []).map((o) => ({ value: o.value, label: t(o.labelKey) }))}
      onChange={(v) => writeUserRow(row, v)}
    />
  );
}

function SettingRow({ row, ctx, bare }: { row: ParameterDescriptor; ctx: ParameterRowContext; bare: boolean }) {
  const { t } = useInterfaceTranslation('parameterPage');
  const record = ctx.records.get(row.name);
  const label = bare ? undefined : ctx.label(row);
  if (row.local) {
    return (
      <div className="flex items-end gap-2" data-local>
        <div className="min-w-0 flex-1">
          {row.control === 'checkbox' ? <Checkbox label={label} checked={false} readOnly /> : <TextInput label={label} value="" readOnly />}
        </div>
        <span className="badge badge-ghost badge-sm mb-1">{t('local')}</span>
      </div>
    );
  }
  const missing = !record;
  const readOnly = missing || ctx.refusal !== undefined;
  const readOnlyReason = missing ? t('readOnlyMissing') : ctx.refusal;
  const value = rowValue(row, record);
  const isModified = !!record && typeof record.Id === 'string' && ctx.modifiedIds.has(record.Id);
  const write = (v: unknown) => writeRow(row, v, ctx.records);
  const common = { label, readOnly, readOnlyReason, isModified };
  switch (row.control) {
    case 'checkbox':
      return <Checkbox {...common} checked={value === true} onChange={(v) => write(v)} />;
    case 'number':
      return (
        <NumberInput
          {...common}
          value={typeof value === 'number' ? value : undefined}
          suffix={row.suffix ?? row.grid?.suffix}
          prefix={row.prefix}
          min={row.min}
          max={row.max}
          onChange={(v) => write(v ?? null)}
        />
      );
    case 'select':
      return (
        <SmartCombobox
          {...common}
          inputSize="sm"
          value={text(value) || null}
          {...(row.storeName
            ? { storeName: row.storeName, queryConditions: toConditions(row) ?? null }
            : { options: (row.options ?? []).map((o) => ({ value: o.value, label: o.labelKey ? t(o.labelKey) : '' })) })}
          onChange={(v) => write(v === null || v === undefined ? null : String(v))}
        />
      );
    case 'time':
      return <TextInput {...common} type="time" value={text(value)} onChange={(v) => write(v)} />;
    case 'date':
      return <DatePicker {...common} value={text(value).slice(0, 10) || null} onDateChange={(d) => write(d === '' ? null : d)} />;
    case 'file-path':
    case 'folder-path':
      return <PathRow row={row} common={common} value={text(value)} write={write} />;
    case 'richtext': {
      const shown = sanitizeHtml(text(value));
      return (
        <MountWhenVisible minHeight="200px">
          <RichTextEditor
            {...common}
            value={shown}
            minHeight="160px"
            onChange={(html) => {
              const next = normalizeRichText(html);
              if (next !== normalizeRichText(shown)) write(next);
            }}
          />
        </MountWhenVisible>
      );
    }
    case 'device-label-pattern':
      return <DeviceDesignationField {...common} value={text(value)} onChange={(v) => write(v)} />;
    default:
      return row.secret ? (
        <MaskedInput {...common} value={text(value)} onChange={(v) => write(v)} />
      ) : (
        <TextInput {...common} value={text(value)} onChange={(v) => write(v)} />
      );
  }
}

interface CommonProps {
  label?: string;
  readOnly: boolean;
  readOnlyReason?: string;
  isModified: boolean;
}

/** A path typed by hand, or chosen in the system's dialog inside the desktop application. */
function PathRow({ row, common, value, write }: { row: ParameterDescriptor; common: CommonProps; value: string; write: (v: unknown) => void }) {
  const { t } = useInterfaceTranslation('parameterPage');
  const browse = async () => {
    const chosen = await window.__VORLANE__!.invoke('dialog|open', {
      options: { directory: row.control === 'folder-path', defaultPath: value || undefined },
    });
    if (typeof chosen === 'string' && chosen !== '') write(chosen);
  };
  return (
    <div className="flex items-end gap-2">
      <div className="min-w-0 flex-1">
        <TextInput {...common} value={value} onChange={(v) => write(v)} />
      </div>
      {isDesktopApp() && (
        <button type="button" className="btn btn-sm" disabled={common.readOnly} onClick={() => void browse()}>
          <FolderOpen className="size-4" aria-hidden />
          {t('browse')}
        </button>
      )}
    </div>
  );
}

/** A secret typed in a masked field, written when the field loses the focus. */
function MaskedInput({ label, readOnly, isModified, value, onChange }: CommonProps & { value: string; onChange: (v: string) => void }) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <label className="flex flex-col gap-1 text-sm">
      {label && <span className={isModified ? 'font-medium text-warning' : 'font-medium'}>{label}</span>}
      <input
        type="password"
        autoComplete="new-password"
        className="input input-sm w-full"
        disabled={readOnly}
        value={draft ?? value}
        onChange={(e) => setDraft(e.target.value)}
        onBlur={() => {
          if (draft !== null && draft !== value) onChange(draft);
          setDraft(null);
        }}
      />
    </label>
  );
}

function ParameterGridRow({ row, ctx }: { row: ParameterDescriptor; ctx: ParameterRowContext }) {
  const { t } = useInterfaceTranslation('parameterPage');
  const grid = row.grid!;
  return (
    <table className="table table-sm w-auto" data-grid={row.name}>
      <thead>
        <tr>
          <th />
          {grid.columnHeaders.map((h) => (
            <th key={h}>{t(h)}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        {grid.rows.map((r) => (
          <tr key={r.header}>
            <th className="font-medium">{t(r.header)}</th>
            {r.cells.map((cell, i) => (
              <td key={cell || `empty-${i}`} className="min-w-24">
                {cell !== '' && (
                  <ParameterRow bare ctx={ctx} row={{ name: cell, section: row.section, subsection: row.subsection, control: grid.cellControl, suffix: grid.suffix }} />
                )}
              </td>
            ))}
          </tr>
        ))}
      </tbody>
    </table>
  );
}
