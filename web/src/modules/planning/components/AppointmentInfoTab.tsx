// The selected appointment read and edited in the side panel: the view's info fields, each with
// the editor its catalogue entry gives, and the move, save, revert, undelete and delete buttons.
import { Info, Loader2, Move, RotateCcw, Save, Trash2, Undo2 } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { colorIntToHex } from '../../../kit/colors/colorIntToHex';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { notify } from '../../../kit/dialogs/notify';
import { SiteClientCombobox } from '../../../kit/search/SiteClientCombobox';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import { appointmentClientRefusal } from '../utils/appointmentClientRefusal';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { TextArea } from '../../../kit/fields/TextArea';
import { TextInput } from '../../../kit/fields/TextInput';
import { FormProvider } from '../../../kit/form/FormProvider';
import { translateAccessReason } from '../../../kit/form/translateAccessReason';
import { useFieldAccess } from '../../../kit/form/useFieldAccess';
import { AccessLevel } from '../../../kit/form/AccessLevel';
import { DEFAULT_INFO_FIELDS } from '../planningViewConfig';
import type { LoadedPlanningFieldCatalog } from '../hooks/usePlanningFieldCatalog';
import { appointmentActionAccess } from '../hooks/usePlanningSelection';
import { planningCore } from '../utils/planningCore';

export interface AppointmentInfoTabProps {
  appointment: EntityRecord | null;
  isDirty: boolean;
  isDeleted: boolean;
  catalog: LoadedPlanningFieldCatalog | null;
  infoFields: readonly string[];
  isMoveMode: boolean;
  onToggleMoveMode?: () => void;
  autoSavingIds: ReadonlySet<string>;
  onSave: () => Promise<void>;
  onDelete: () => void;
  onUndelete?: () => void;
  onRevert?: (id: string) => void;
  /** A relation chosen in the panel; the page applies it only when the appointment may be updated. */
  onUpdateAppointment?: (id: string, changes: Record<string, unknown>) => void;
}

/** An intervention type's option: its colour as a dot before its label. */
function TypeOption({ item }: { item: EntityRecord }) {
  const color = colorIntToHex(typeof item.Color === 'number' ? item.Color : item.Color ? Number(item.Color) : null) ?? '#ccc';
  return (
    <span className="flex items-center gap-2">
      <span className="inline-block size-2.5 rounded-full" style={{ backgroundColor: color }} aria-hidden />
      {String(item.Label ?? item.Name ?? item.Code ?? '')}
    </span>
  );
}

/**
 * A field of the appointment itself shown as its text, without editor: the reason of its lock
 * (the field's own, else the panel's) as the field's read-only reason, as a bound field has it.
 */
function ReadOnlyOwnField(p: { id: string; field: string; label: string; readOnly: boolean; reasonKey?: string }) {
  const access = useFieldAccess('appointment', p.field, p.id, p.readOnly, p.reasonKey);
  const reason = access.level !== AccessLevel.Modify ? (translateAccessReason(access.reasonKey) ?? undefined) : undefined;
  return <TextInput label={p.label} inputSize="sm" readOnly readOnlyReason={reason} value={planningCore.fieldValue(p.id, p.field)} />;
}

export function AppointmentInfoTab(p: AppointmentInfoTabProps) {
  const { t } = useTranslation('planning');
  const { t: tSheet } = useTranslation('appointmentSheet');
  const [saving, setSaving] = useState(false);
  if (!p.appointment) {
    return (
      <div className="flex flex-col items-center gap-2 p-6 text-center opacity-70" data-info-empty>
        <Info className="size-8" aria-hidden />
        <p>{t('sidebar.noSelection')}</p>
      </div>
    );
  }
  const id = String(p.appointment.Id);
  const update = appointmentActionAccess(id, 'update');
  const remove = appointmentActionAccess(id, 'delete');
  const updateAllowed = update.level === 2;
  const readOnly = p.isDeleted || !updateAllowed;
  const autoSaving = p.autoSavingIds.has(id);
  const keys = (p.infoFields.length > 0 ? p.infoFields : DEFAULT_INFO_FIELDS).filter((k) => p.catalog?.byKey.has(k));
  const deleteReason = translateAccessReason(update.level !== 2 ? update.reasonKey : remove.reasonKey);
  const revert = () => (p.onRevert ? p.onRevert(id) : getStoreByName('appointment')!.revertItem(id));

  return (
    <div className="flex flex-col gap-2 p-2" data-info-tab>
      <FormProvider storeName="appointment" itemId={id} isReadOnly={readOnly} readOnlyReasonKey={update.reasonKey}>
        <div className="grid grid-cols-1 gap-1">
          {keys.map((key) => {
            const field = p.catalog!.byKey.get(key)!;
            const own = !key.includes('.');
            switch (own && field.editable ? field.editComponent : undefined) {
              case 'checkbox':
                return <Checkbox key={key} field={key} label={field.label} inputSize="sm" />;
              case 'textarea':
                return <TextArea key={key} field={key} label={field.label} inputSize="sm" rows={3} />;
              case 'timepicker':
                return <TextInput key={key} field={key} label={field.label} inputSize="sm" type="time" immediateChange />;
              case 'datepicker':
                return <DatePicker key={key} field={key} label={field.label} withTime={field.type === 'datetime'} />;
              case 'input':
                return <TextInput key={key} field={key} label={field.label} inputSize="sm" />;
            }
            if (key === 'SiteClientId')
              return (
                <SiteClientCombobox
                  key={key}
                  field={key}
                  label={field.label}
                  inputSize="sm"
                  onSelect={(siteClientId) => {
                    const clientId = siteClientId ? getStoreByName('siteClient')?.getById(siteClientId)?.ClientId : null;
                    const refusal = typeof clientId === 'string' || typeof clientId === 'number' ? appointmentClientRefusal(String(clientId)) : null;
                    if (refusal) notify.warning(tSheet(`client.${refusal}`));
                  }}
                />
              );
            switch (own && field.editable && field.relationStore ? field.editComponent : undefined) {
              case 'combobox':
                return (
                  <SmartCombobox
                    key={key}
                    label={field.label}
                    inputSize="sm"
                    storeName={field.relationStore}
                    value={p.appointment![key] ?? null}
                    readOnly={readOnly}
                    readOnlyReason={readOnly ? (translateAccessReason(update.reasonKey) ?? undefined) : undefined}
                    allowClear
                    onChange={(value) => p.onUpdateAppointment?.(id, { [key]: value === '' || value === undefined ? null : value })}
                    renderOption={field.relationStore === 'interventionType' ? (item) => <TypeOption item={item as EntityRecord} /> : undefined}
                  />
                );
              default:
                return own ? (
                  <ReadOnlyOwnField key={key} id={id} field={key} label={field.label} readOnly={readOnly} reasonKey={update.reasonKey} />
                ) : (
                  <TextInput key={key} label={field.label} inputSize="sm" readOnly value={planningCore.fieldValue(id, key)} />
                );
            }
          })}
        </div>
      </FormProvider>
      <div className="flex flex-wrap gap-1 pt-2 border-t border-base-300">
        {p.onToggleMoveMode && (
          <button
            type="button"
            className={`btn btn-sm btn-square ${p.isMoveMode ? 'btn-warning' : 'btn-ghost'}`}
            title={p.isMoveMode ? t('sidebar.cancelMove') : t('sidebar.move')}
            aria-label={p.isMoveMode ? t('sidebar.cancelMove') : t('sidebar.move')}
            disabled={readOnly}
            onClick={p.onToggleMoveMode}
            data-move-mode
          >
            <Move className="size-4" />
          </button>
        )}
        <button
          type="button"
          className="btn btn-sm btn-primary"
          disabled={!(p.isDirty || p.isDeleted) || saving || autoSaving}
          onClick={() => {
            setSaving(true);
            void p.onSave().catch(() => undefined).finally(() => setSaving(false));
          }}
          data-save
        >
          {saving ? <Loader2 className="size-4 animate-spin" /> : <Save className="size-4" />}
          {t('sidebar.save')}
        </button>
        {p.isDirty && !p.isDeleted && !autoSaving && (
          <button type="button" className="btn btn-sm btn-ghost btn-square" title={t('sidebar.revert')} aria-label={t('sidebar.revert')} onClick={revert}>
            <RotateCcw className="size-4" />
          </button>
        )}
        {p.isDeleted && p.onUndelete && (
          <button type="button" className="btn btn-sm btn-ghost btn-square" title={t('sidebar.undelete')} aria-label={t('sidebar.undelete')} onClick={p.onUndelete}>
            <Undo2 className="size-4" />
          </button>
        )}
        <button
          type="button"
          className="btn btn-sm btn-ghost btn-square text-error"
          title={deleteReason ?? t('sidebar.delete')}
          aria-label={t('sidebar.delete')}
          disabled={p.isDeleted || remove.level !== 2}
          onClick={p.onDelete}
        >
          <Trash2 className="size-4" />
        </button>
      </div>
    </div>
  );
}
