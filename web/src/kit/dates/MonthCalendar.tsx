import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useMemo, useState } from 'react';
import { useInterfaceTranslation } from '../hooks/useInterfaceTranslation';
import { toIsoDateString } from './toIsoDateString';

interface Props {
  /** The selected day, yyyy-mm-dd or empty. */
  selected: string;
  minDate?: string;
  maxDate?: string;
  onPick: (date: string) => void;
}

const LOCALES: Record<string, string> = { fr: 'fr-FR', en: 'en-GB', es: 'es-ES' };

/** An inline month calendar in the interface language, weeks from Monday, with month and year drop-downs and "Aujourd'hui". */
export function MonthCalendar({ selected, minDate, maxDate, onPick }: Props) {
  const { t, i18n } = useInterfaceTranslation('controls');
  const locale = LOCALES[i18n.language?.slice(0, 2) ?? 'fr'] ?? 'fr-FR';
  const start = selected ? new Date(Number(selected.slice(0, 4)), Number(selected.slice(5, 7)) - 1, 1) : new Date();
  const [month, setMonth] = useState({ y: start.getFullYear(), m: start.getMonth() });
  const today = toIsoDateString(new Date());
  const names = useMemo(() => {
    const months = Array.from({ length: 12 }, (_, i) => new Date(2020, i, 1).toLocaleDateString(locale, { month: 'long' }));
    const days = Array.from({ length: 7 }, (_, i) => new Date(2024, 0, 1 + i).toLocaleDateString(locale, { weekday: 'narrow' }));
    return { months, days };
  }, [locale]);
  const first = new Date(month.y, month.m, 1);
  const offset = (first.getDay() + 6) % 7;
  const cells = Array.from({ length: 42 }, (_, i) => new Date(month.y, month.m, 1 - offset + i));
  const allowed = (iso: string) => (!minDate || iso >= minDate) && (!maxDate || iso <= maxDate);
  const shift = (delta: number) => setMonth(({ y, m }) => ({ y: y + Math.floor((m + delta) / 12), m: (((m + delta) % 12) + 12) % 12 }));
  const years = Array.from({ length: 100 }, (_, i) => 2000 + i);
  return (
    <div className="vorlane-datepicker w-[280px] p-2 text-sm">
      <div className="mb-2 flex items-center gap-1">
        <button type="button" className="btn btn-ghost btn-xs btn-square" aria-label={t('datePicker.previousMonth')} onClick={() => shift(-1)}>
          <ChevronLeft className="h-4 w-4" aria-hidden="true" />
        </button>
        <select className="select select-xs flex-1" value={month.m} onChange={(e) => setMonth({ y: month.y, m: Number(e.target.value) })}>
          {names.months.map((name, i) => (
            <option key={i} value={i}>
              {name}
            </option>
          ))}
        </select>
        <select className="select select-xs w-20" value={month.y} onChange={(e) => setMonth({ y: Number(e.target.value), m: month.m })}>
          {years.map((y) => (
            <option key={y} value={y}>
              {y}
            </option>
          ))}
        </select>
        <button type="button" className="btn btn-ghost btn-xs btn-square" aria-label={t('datePicker.nextMonth')} onClick={() => shift(1)}>
          <ChevronRight className="h-4 w-4" aria-hidden="true" />
        </button>
      </div>
      <div className="grid grid-cols-7 gap-0.5 text-center">
        {names.days.map((d, i) => (
          <div key={i} className="text-xs opacity-50">
            {d}
          </div>
        ))}
        {cells.map((day) => {
          const iso = toIsoDateString(day);
          const inMonth = day.getMonth() === month.m;
          const isSelected = iso === selected;
          return (
            <button
              key={iso}
              type="button"
              data-day={iso}
              disabled={!allowed(iso)}
              className={`btn btn-xs h-7 min-h-0 px-0 ${isSelected ? 'btn-primary' : 'btn-ghost'} ${inMonth ? '' : 'opacity-40'} ${
                iso === today && !isSelected ? 'border-primary' : ''
              }`}
              onClick={() => onPick(iso)}
            >
              {day.getDate()}
            </button>
          );
        })}
      </div>
      <button type="button" className="btn btn-ghost btn-xs mt-2 w-full" disabled={!allowed(today)} onClick={() => onPick(today)}>
        {t('datePicker.today')}
      </button>
    </div>
  );
}
