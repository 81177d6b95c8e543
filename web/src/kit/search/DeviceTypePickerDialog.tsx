import { Cpu, X } from 'lucide-react';
import { useState } from 'react';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useFieldLabeler } from '../form/useFieldLabeler';
import type { DeviceTypeSelection } from './DeviceTypeSelection';
import { SmartCombobox } from './SmartCombobox';

export interface DeviceTypePickerDialogProps {
  title: string;
  scopeHint?: string;
  /** Shown while the choice is not acceptable. */
  requirementHint?: string;
  confirmLabel: string;
  cancelLabel: string;
  residencePicker?: { label: string; conditions?: readonly unknown[] };
  validate: (selection: DeviceTypeSelection) => boolean;
  onConfirm: (selection: DeviceTypeSelection) => void;
  onClose: () => void;
}

const NOTHING: DeviceTypeSelection = { deviceBrandId: null, deviceTypeId: null, deviceCategoryId: null, deviceEnergyId: null, residenceId: null };
const idOf = (v: unknown) => (typeof v === 'string' && v !== '' ? v : null);

/**
 * The devices to add, described by brand, type, category, energy and possibly residence;
 * the caller says which choices are acceptable and what confirming does. Drawn inside a
 * full-window layer (`openDeviceTypePicker`).
 */
export function DeviceTypePickerDialog(props: DeviceTypePickerDialogProps) {
  const [selection, setSelection] = useState<DeviceTypeSelection>(NOTHING);
  const acceptable = props.validate(selection);
  const label = useFieldLabeler('device');
  const set = (patch: Partial<DeviceTypeSelection>) => setSelection((s) => ({ ...s, ...patch }));
  const chooseType = (value: unknown) => {
    const id = idOf(value);
    // A type that names its category sets it; clearing the type leaves the category.
    const category = id ? idOf(getStoreByName('deviceType')?.getById(id)?.DeviceCategoryId) : null;
    set(category ? { deviceTypeId: id, deviceCategoryId: category } : { deviceTypeId: id });
  };
  return (
    <>
      <div className="absolute inset-0 bg-black/30" />
      <div role="dialog" aria-modal="true" aria-label={props.title} data-device-type-picker className="relative flex w-[32rem] max-w-[95vw] max-h-[90vh] flex-col rounded-lg bg-base-100 shadow-2xl">
        <div className="flex items-center gap-2 border-b border-base-300 px-4 py-3">
          <Cpu className="size-5" aria-hidden />
          <h3 className="flex-1 font-bold">{props.title}</h3>
          <button type="button" className="btn btn-ghost btn-sm btn-circle" title={props.cancelLabel} aria-label={props.cancelLabel} onClick={props.onClose}>
            <X className="size-4" aria-hidden />
          </button>
        </div>
        <div className="flex-1 overflow-y-auto p-4">
          {props.scopeHint && <p className="mb-3 text-sm opacity-70">{props.scopeHint}</p>}
          <div className="grid grid-cols-2 gap-3">
            <SmartCombobox storeName="deviceBrand" label={label('DeviceBrandId')} value={selection.deviceBrandId} onChange={(v) => set({ deviceBrandId: idOf(v) })} />
            <SmartCombobox
              storeName="deviceType"
              label={label('DeviceTypeId')}
              value={selection.deviceTypeId}
              onChange={chooseType}
              dependsOn={selection.deviceBrandId ? { field: 'DeviceBrandId', value: selection.deviceBrandId, includeNull: false } : undefined}
            />
            <SmartCombobox storeName="deviceCategory" label={label('DeviceCategoryId')} value={selection.deviceCategoryId} onChange={(v) => set({ deviceCategoryId: idOf(v) })} />
            <SmartCombobox storeName="deviceEnergy" label={label('DeviceEnergyId')} value={selection.deviceEnergyId} onChange={(v) => set({ deviceEnergyId: idOf(v) })} />
            {props.residencePicker && (
              <SmartCombobox
                storeName="residence"
                label={props.residencePicker.label}
                queryConditions={props.residencePicker.conditions}
                value={selection.residenceId}
                onChange={(v) => set({ residenceId: idOf(v) })}
                span={2}
              />
            )}
          </div>
          {!acceptable && props.requirementHint && (
            <p className="mt-3 text-sm opacity-70" data-requirement-hint>
              {props.requirementHint}
            </p>
          )}
        </div>
        <div className="flex justify-end gap-2 border-t border-base-300 px-4 py-3">
          <button type="button" className="btn btn-ghost btn-sm" onClick={props.onClose}>
            {props.cancelLabel}
          </button>
          <button type="button" className="btn btn-primary btn-sm" disabled={!acceptable} onClick={() => props.onConfirm(selection)} data-confirm>
            {props.confirmLabel}
          </button>
        </div>
      </div>
    </>
  );
}
