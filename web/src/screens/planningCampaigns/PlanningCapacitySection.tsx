// The campaign's capacities: for "R" with the hourly schedule, the company's appointments per
// hourly slot (created once from the schedule parameters when none exist, each change saved at
// once); for "R" without it, the time slots; otherwise the time window of the parameters.
import { Gauge } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord, FilterGroup } from '../../core/coreTypes';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { NumberInput } from '../../kit/fields/NumberInput';
import { parameterValue } from '../../kit/form/parameterValue';
import { useFormField } from '../../kit/form/useFormField';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { FormSection } from '../../kit/sheet/FormSection';
import { setCapacityNumber } from '../collectiveContracts/campaignCapacities';
import * as coreOps from '../../modules/planning/coreOps';

export const HOURLY_CAPACITY_DAY = 9;
const SCHEDULE_PARAMETERS = ['scheduleGraduation', 'scheduleStartMorning', 'scheduleEndMorning', 'scheduleStartAfternoon', 'scheduleEndAfternoon'] as const;
const DEFAULTS: Record<(typeof SCHEDULE_PARAMETERS)[number], string> = {
  scheduleGraduation: '00:30',
  scheduleStartMorning: '08:00',
  scheduleEndMorning: '12:00',
  scheduleStartAfternoon: '14:00',
  scheduleEndAfternoon: '18:00',
};

const text = (v: unknown) => (typeof v === 'string' ? v : '');
const isHourly = (r: EntityRecord) => !r.Date && r.Day === HOURLY_CAPACITY_DAY && !r.CollectiveContractInterventionId;
const scheduleParameters = () => Object.fromEntries(SCHEDULE_PARAMETERS.map((k) => [k, text(parameterValue(k))]));
const HOURLY_FILTER: FilterGroup = { Operator: 'AND', Conditions: [{ Rule: { Date: 'null' } }, { Rule: { Day: String(HOURLY_CAPACITY_DAY) } }, { Rule: { CollectiveContractInterventionId: 'null' } }] };

type Load = 'loading' | 'loaded' | 'failed';

function useLoaded(storeName: string, filter: typeof HOURLY_FILTER | null, active: boolean): Load {
  const [state, setState] = useState<Load>('loading');
  useEffect(() => {
    if (!active) return;
    let live = true;
    getStoreByName(storeName)!
      .getAll(500, 1, filter)
      .then(() => live && setState('loaded'), () => live && setState('failed'));
    return () => {
      live = false;
    };
  }, [storeName, filter, active]);
  return state;
}

function HourlyCapacities({ editable, readOnly }: { editable: boolean; readOnly: boolean }) {
  const { t } = useTranslation('planningSheet');
  const load = useLoaded('timeSlotCapacity', HOURLY_FILTER, true);
  const cache = useStoreCache(getStoreByName('timeSlotCapacity'));
  const rows = useMemo(() => coreOps.sortCapacityRows(cache.filter(isHourly)), [cache]);
  const created = useRef(false);
  useEffect(() => {
    if (load !== 'loaded' || created.current || readOnly || rows.length > 0) return;
    created.current = true;
    const labels = coreOps.hourlyCapacityLabels(scheduleParameters());
    if (labels.length === 0) return;
    const store = getStoreByName('timeSlotCapacity')!;
    const ids = store.createItemsLocally(labels.map((Label) => ({ Label, Day: HOURLY_CAPACITY_DAY, NumberToSchedule: 0 })));
    void store.saveScoped(ids).catch(() => {});
  }, [load, readOnly, rows.length]);
  if (rows.length === 0) return <p className="text-sm opacity-70" data-no-capacity>{t('capacities.empty')}</p>;
  const total = rows.reduce((sum, r) => sum + (typeof r.NumberToSchedule === 'number' ? r.NumberToSchedule : 0), 0);
  return (
    <div className="flex flex-col gap-2" data-hourly-capacities>
      <p className="text-sm">
        {t('capacities.perDay')} <span className="font-semibold" data-capacity-total>{total === 0 ? '' : total}</span>
      </p>
      <div className="grid grid-cols-4 gap-2">
        {rows.map((r) => (
          <label key={String(r.Id)} className="flex items-center gap-2 text-sm" data-capacity={text(r.Label)}>
            <span className="w-12 tabular-nums">{text(r.Label)}</span>
            <NumberInput inputSize="xs" value={typeof r.NumberToSchedule === 'number' ? r.NumberToSchedule : 0} readOnly={!editable} onChange={(v) => void setCapacityNumber(String(r.Id), typeof v === 'number' ? v : null)} />
          </label>
        ))}
      </div>
    </div>
  );
}

function TimeSlotLabels() {
  const { t } = useTranslation('planningSheet');
  const load = useLoaded('timeSlot', null, true);
  const slots = useStoreCache(getStoreByName('timeSlot'));
  if (load === 'loading') return null;
  if (slots.length === 0) return <p className="text-sm opacity-70" data-no-capacity>{t('capacities.empty')}</p>;
  return (
    <ul className="flex flex-wrap gap-2 text-sm" data-time-slots>
      {slots.map((s) => (
        <li key={String(s.Id)} className="badge badge-ghost">
          {text(s.Label)}
        </li>
      ))}
    </ul>
  );
}

function TimeWindow() {
  const { t } = useTranslation('planningSheet');
  const p = (k: (typeof SCHEDULE_PARAMETERS)[number]) => text(parameterValue(k)) || DEFAULTS[k];
  return (
    <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-sm" data-time-window>
      <dt className="opacity-70">{t('capacities.morning')}</dt>
      <dd>{`${p('scheduleStartMorning')} - ${p('scheduleEndMorning')}`}</dd>
      <dt className="opacity-70">{t('capacities.afternoon')}</dt>
      <dd>{`${p('scheduleStartAfternoon')} - ${p('scheduleEndAfternoon')}`}</dd>
      <dt className="opacity-70">{t('capacities.graduation')}</dt>
      <dd>{p('scheduleGraduation')}</dd>
    </dl>
  );
}

export function PlanningCapacitySection() {
  const { t } = useTranslation('planningSheet');
  const readOnly = useSheetReadOnly();
  const type = text(useFormField('Type').value) || 'R';
  const onPeriod = useFormField('PeriodPlanning').value === 1;
  const schedule = parameterValue('planningSchedule') === true;
  const byCount = type === 'R';
  return (
    <FormSection title={byCount ? t('capacities.perSlot') : t('capacities.window')} icon={<Gauge className="size-4" aria-hidden />} variant="accent">
      {byCount ? schedule ? <HourlyCapacities editable={!readOnly && onPeriod} readOnly={readOnly} /> : <TimeSlotLabels /> : <TimeWindow />}
    </FormSection>
  );
}
