import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { Checkbox } from '../../../kit/fields/Checkbox';
import type { TemplateParameter } from '../utils/TemplateParameter';

export interface PreviewParametersPanelProps {
  parameters: TemplateParameter[];
  values: Record<string, unknown>;
  onChange: (key: string, value: unknown) => void;
}

/** A report's settings, one control each, in the order the report lists them. */
export function PreviewParametersPanel({ parameters, values, onChange }: PreviewParametersPanelProps) {
  const { t } = useTranslation('livePreview');
  if (parameters.length === 0) return <p className="p-3 text-sm opacity-70">{t('parameters.none')}</p>;
  return (
    <div className="flex flex-col gap-3 p-3" data-testid="preview-parameters">
      {parameters.map((p) => {
        const current = values[p.key];
        if (p.type === 'choice') {
          const value = typeof current === 'string' ? current : typeof p.defaultValue === 'string' ? p.defaultValue : '';
          return (
            <label key={p.key} className="flex flex-col gap-1 text-sm">
              <span className="font-medium">{p.label}</span>
              <select
                className="select select-sm w-full"
                value={value}
                data-parameter={p.key}
                onChange={(e) => onChange(p.key, e.target.value === '' ? p.defaultValue : e.target.value)}
              >
                <option value="">{t('parameters.noChoice')}</option>
                {(p.options ?? []).map((o) => (
                  <option key={o.value} value={o.value}>
                    {o.label}
                  </option>
                ))}
              </select>
            </label>
          );
        }
        if (p.type === 'date')
          return (
            <DatePicker
              key={p.key}
              label={p.label}
              value={typeof current === 'string' ? current : ''}
              onDateChange={(date) => onChange(p.key, date === '' ? undefined : date)}
            />
          );
        return (
          <Checkbox
            key={p.key}
            label={p.label}
            checked={current === true || (current === undefined && p.defaultValue === true)}
            onChange={(checked) => onChange(p.key, checked)}
          />
        );
      })}
    </div>
  );
}
