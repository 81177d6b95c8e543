// The standard form of a tool: what it does (and a warning when it changes much at once), its
// parameters from their defaults, and "Valider", disabled while a required one is missing or
// the call runs.
import { AlertTriangle, Loader2, Play } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { Checkbox } from '../../../kit/fields/Checkbox';
import { NumberInput } from '../../../kit/fields/NumberInput';
import { TextInput } from '../../../kit/fields/TextInput';
import { SmartCombobox } from '../../../kit/search/SmartCombobox';
import type { ToolDescriptor, ToolParam } from '../adminCatalogues';
import { runTool } from './runTool';
import * as coreOps from '../../../modules/admin/coreOps';

/** `refusal`: why the session may not run the tool; the form is then read only. */
export function ToolForm({ tool, refusal }: { tool: ToolDescriptor; refusal?: string }) {
  const { t } = useTranslation('toolsPage');
  const [values, setValues] = useState<Record<string, unknown>>(() => coreOps.toolDefaults(tool.key));
  const [running, setRunning] = useState(false);
  const label = t(`tools.${tool.key}.label`);
  const paramLabel = (p: ToolParam) => t(`tools.${tool.key}.params.${p.key}`);
  const missing = coreOps.toolMissingParams(tool.key, values);
  const missingLabels = missing.map((key) => paramLabel(tool.params!.find((p) => p.key === key)!));
  const set = (key: string, value: unknown) =>
    setValues((v) => {
      const next = { ...v };
      if (value === null || value === undefined || value === '' || (Array.isArray(value) && value.length === 0)) delete next[key];
      else next[key] = value;
      return next;
    });
  const run = async () => {
    setRunning(true);
    try {
      await runTool(tool.key, values, label);
    } finally {
      setRunning(false);
    }
  };
  const params = tool.params ?? [];
  return (
    <div className="flex flex-col gap-4" data-testid="tool-form" data-tool={tool.key}>
      <section className="card border border-base-300 bg-base-100">
        <div className="card-body gap-2 p-4">
          <h2 className="card-title text-base">{label}</h2>
          <p className="whitespace-pre-line text-sm">{t(`tools.${tool.key}.description`)}</p>
          {tool.destructive && (
            <div role="alert" className="alert alert-warning py-2 text-sm">
              <AlertTriangle className="size-4" aria-hidden />
              <span>{t('destructiveWarning')}</span>
            </div>
          )}
        </div>
      </section>
      <section className="card border border-base-300 bg-base-100">
        <div className="card-body gap-3 p-4">
          <h3 className="text-sm font-semibold">{t('blocks.params')}</h3>
          {params.length === 0 ? (
            <p className="text-sm opacity-70">{t('noParams')}</p>
          ) : (
            <div className="grid gap-3" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(240px, 1fr))' }}>
              {params.map((p) => {
                const help = t(`tools.${tool.key}.help.${p.key}`, { defaultValue: '' });
                return (
                  <div key={p.key} className="flex flex-col gap-1" data-param={p.key}>
                    <ToolParamField param={p} label={paramLabel(p)} value={values[p.key]} onChange={(v) => set(p.key, v)} />
                    {help !== '' && <p className="text-xs opacity-70">{help}</p>}
                  </div>
                );
              })}
            </div>
          )}
        </div>
      </section>
      <section className="card border border-base-300 bg-base-100">
        <div className="card-body flex-row items-center gap-3 p-4">
          <h3 className="text-sm font-semibold">{t('blocks.execution')}</h3>
          <p className="flex-1 text-sm" data-testid="tool-status">
            {refusal ?? (missing.length === 0 ? t('ready') : t('missing', { fields: missingLabels.join(', ') }))}
          </p>
          <button type="button" className="btn btn-primary btn-sm" disabled={refusal !== undefined || missing.length > 0 || running} onClick={() => void run()}>
            {running ? <Loader2 className="size-4 animate-spin" aria-hidden /> : <Play className="size-4" aria-hidden />}
            {t('run')}
          </button>
        </div>
      </section>
    </div>
  );
}

function ToolParamField({ param, label, value, onChange }: { param: ToolParam; label: string; value: unknown; onChange: (v: unknown) => void }) {
  switch (param.control) {
    case 'checkbox':
      return <Checkbox label={label} checked={value === true} onChange={(v) => onChange(v)} />;
    case 'number':
      return (
        <NumberInput
          label={label}
          value={typeof value === 'number' ? value : undefined}
          suffix={param.suffix}
          min={param.min}
          max={param.max}
          onChange={(v) => onChange(v ?? null)}
        />
      );
    case 'date':
      return <DatePicker label={label} value={typeof value === 'string' ? value : null} onDateChange={(d) => onChange(d === '' ? null : d)} />;
    case 'entity':
      return <SmartCombobox label={label} inputSize="sm" storeName={param.storeName} value={value ?? null} onChange={(v) => onChange(v)} />;
    case 'entity-multi':
      return (
        <SmartCombobox
          label={label}
          inputSize="sm"
          storeName={param.storeName}
          multiSelect
          values={Array.isArray(value) ? (value as string[]) : []}
          onValuesChange={(v) => onChange(v)}
        />
      );
    default:
      return <TextInput label={label} value={typeof value === 'string' ? value : ''} onChange={(v) => onChange(v)} />;
  }
}
