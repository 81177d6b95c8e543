// The device designation builder: the chosen device fields, in the order they were chosen,
// shown joined by a chevron and stored joined by commas.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { FieldFrame } from '../../../kit/fields/FieldFrame';
import { useFieldLabeler } from '../../../kit/form/useFieldLabeler';
import { parameterPageCatalog } from '../adminCatalogues';
import * as coreOps from '../../../modules/admin/coreOps';

export interface DeviceDesignationFieldProps {
  label?: string;
  value: string;
  readOnly: boolean;
  isModified: boolean;
  onChange: (pattern: string) => void;
}

export function DeviceDesignationField({ label, value, readOnly, isModified, onChange }: DeviceDesignationFieldProps) {
  const { t } = useTranslation('parameterPage');
  const deviceLabel = useFieldLabeler('device');
  const [open, setOpen] = useState(false);
  const chosen = coreOps.deviceDesignationFields(value);
  const shown = coreOps.deviceDesignationText(value, t('deviceDesignation.placeholder'));
  const toggle = (field: string) => {
    const next = chosen.includes(field) ? chosen.filter((f) => f !== field) : [...chosen, field];
    onChange(next.join(','));
  };
  return (
    <FieldFrame label={label} isModified={isModified}>
      <button
        type="button"
        className="input input-sm w-full justify-start truncate text-left"
        disabled={readOnly}
        data-testid="device-designation"
        onClick={() => setOpen((o) => !o)}
      >
        {shown}
      </button>
      {open && !readOnly && (
        <fieldset className="mt-1 rounded-box border border-base-300 p-2">
          <legend className="px-1 text-xs">{t('deviceDesignation.fields')}</legend>
          {parameterPageCatalog().deviceDesignationChoices.map((field) => {
            const position = chosen.indexOf(field);
            return (
              <label key={field} className="flex cursor-pointer items-center gap-2 py-0.5 text-sm">
                <input type="checkbox" className="checkbox checkbox-xs" checked={position >= 0} onChange={() => toggle(field)} />
                <span className="flex-1">{deviceLabel(field)}</span>
                {position >= 0 && <span className="badge badge-xs">{position + 1}</span>}
              </label>
            );
          })}
        </fieldset>
      )}
    </FieldFrame>
  );
}
