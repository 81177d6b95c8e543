// "Répétition" of a new unavailability: how many copies a series up to a date would make, and
// the command that creates them as new records of the store (saved as any new record).
import { Repeat } from 'lucide-react';
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { DatePicker } from '../../kit/dates/DatePicker';
import { notify } from '../../kit/dialogs/notify';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { FormSection } from '../../kit/sheet/FormSection';
import { textOf } from '../technicians/textOf';
import * as coreOps from '../../modules/planning/coreOps';

/** "Tous" first, then Monday to Sunday (0 is Sunday). */
export const RECURRENCE_DAYS = [-1, 1, 2, 3, 4, 5, 6, 0] as const;
export const RECURRENCE_WARNING_COUNT = 30;
const COMMAND = 'generate-recurring-unavailabilities';

export function TechnicianUnavailabilityRecurrenceSection({ unavailabilityId }: { unavailabilityId: string }) {
  const { t } = useTranslation('technicianUnavailabilitySheet');
  const store = getStoreByName('technicianUnavailability')!;
  const record = useStoreItem(store, unavailabilityId);
  const [endDate, setEndDate] = useState<string | null>(null);
  const [day, setDay] = useState<number>(-1);
  const access = useActionAccess('technicianUnavailability', 'generateRecurring', unavailabilityId);
  const refused = access.level !== AccessLevel.Modify;
  const start = textOf(record?.StartDatetime);
  const count = start && endDate ? coreOps.countRecurringUnavailabilities(start, endDate, day) : 0;
  const generate = async () => {
    if (!record || count === 0) return;
    if (!(await notify.confirm(t('recurrence.confirm', { count }), { title: t('recurrence.generate') }))) return;
    const current = store.getById(unavailabilityId);
    if (!current) return;
    const answer = store.run((endpoint) => coreOps.executeCommandRule(endpoint, current, COMMAND, { endDate, dayOfWeek: day }));
    notify.success(t('recurrence.done', { count: answer?._createdCount ?? 0 }), t('recurrence.generate'));
  };
  const options = RECURRENCE_DAYS.map((d) => ({ value: d, label: t(`recurrence.days.${d}`) }));
  const reason = refused ? translateAccessReason(access.reasonKey) : undefined;
  return (
    <FormSection title={t('sections.recurrence')} icon={<Repeat className="size-4" aria-hidden />} variant="secondary">
      <div className="grid grid-cols-2 gap-3" data-recurrence>
        <DatePicker label={t('recurrence.until')} value={endDate} minDate={start ? start.slice(0, 10) : undefined} onDateChange={(d) => setEndDate(d || null)} />
        <SmartCombobox
          label={t('recurrence.daysLabel')}
          options={options}
          value={day}
          allowClear={false}
          onChange={(v) => setDay(typeof v === 'number' ? v : v === null || v === undefined || v === '' ? -1 : Number(v))}
        />
        <div className="col-span-2 flex items-center gap-3">
          {count > 0 && (
            <span className={`text-sm font-medium ${count >= RECURRENCE_WARNING_COUNT ? 'text-warning' : 'text-success'}`} data-recurrence-count={count}>
              {t('recurrence.count', { count })}
            </span>
          )}
          <span className="ml-auto" title={reason}>
            <button type="button" className="btn btn-sm btn-primary" disabled={count === 0 || !record || refused} onClick={() => void generate()} data-generate-series>
              {t('recurrence.generate')}
            </button>
          </span>
        </div>
      </div>
    </FormSection>
  );
}
