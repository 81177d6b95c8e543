// The planning's header: period navigation and date, filters, counters, the appointment
// actions, the distances toggle, refresh and the configurator.
import { CalendarClock, Car, ChevronLeft, ChevronRight, Settings2 } from 'lucide-react';
import { memo } from 'react';
import { useTranslation } from 'react-i18next';
import { DatePicker } from '../../../kit/dates/DatePicker';
import { FilterBuilder } from '../../filters/components/FilterBuilder';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import type { TableExtraAction } from '../../tables/components/GenericTableProps';
import { RefreshButton } from '../../tables/toolbar/RefreshButton';

const NO_ROWS: readonly never[] = [];

interface Props {
  currentDate: string;
  onDateChange: (date: string) => void;
  onPrev: () => void;
  onNext: () => void;
  filterSpecs: readonly FilterSpec[];
  activeFilters: ActiveFilter[];
  onFilterChange: (filters: ActiveFilter[]) => void;
  technicianCount: number;
  appointmentCount: number;
  actions: TableExtraAction[];
  distancesOn: boolean;
  onToggleDistances: () => void;
  onRefresh: () => void;
  isRefreshing: boolean;
  onConfigure: () => void;
}

export const PlanningHeader = memo(function PlanningHeader(p: Props) {
  const { t } = useTranslation('planning');
  return (
    <div className="flex flex-wrap items-center gap-2 px-2 py-1 border-b border-base-300" data-planning-header>
      <CalendarClock className="size-5 text-primary" aria-hidden />
      <button type="button" className="btn btn-ghost btn-sm btn-square" title={t('header.previous')} aria-label={t('header.previous')} onClick={p.onPrev}>
        <ChevronLeft className="size-4" />
      </button>
      {/* The kit's date field, typed and shown as every other date is (a cleared entry keeps the day shown). */}
      <div className="w-40" data-planning-date>
        <DatePicker value={p.currentDate} ariaLabel={t('header.date')} className="w-40" onDateChange={(date) => date && p.onDateChange(date)} />
      </div>
      <button type="button" className="btn btn-ghost btn-sm btn-square" title={t('header.next')} aria-label={t('header.next')} onClick={p.onNext}>
        <ChevronRight className="size-4" />
      </button>
      <FilterBuilder filterSpecs={p.filterSpecs} activeFilters={p.activeFilters} onFilterChange={p.onFilterChange} data={NO_ROWS} />
      <span className="badge badge-ghost" data-counter="technicians">
        {t('header.technicianCount', { count: p.technicianCount })}
      </span>
      <span className="badge badge-ghost" data-counter="appointments">
        {t('header.appointmentCount', { count: p.appointmentCount })}
      </span>
      <div className="flex-1" />
      {p.actions.map((a) => (
        <button
          key={a.id}
          type="button"
          className={`btn btn-sm btn-square ${a.variant ?? 'btn-ghost'}`}
          title={a.reason ?? a.tooltip}
          aria-label={a.tooltip}
          disabled={a.disabled}
          data-action-id={a.id}
          onClick={a.onClick}
        >
          {a.icon}
        </button>
      ))}
      <button
        type="button"
        className={`btn btn-sm btn-square ${p.distancesOn ? 'btn-primary' : 'btn-ghost'}`}
        title={t('header.distances')}
        aria-label={t('header.distances')}
        aria-pressed={p.distancesOn}
        onClick={p.onToggleDistances}
        data-distances-toggle
      >
        <Car className="size-4" />
      </button>
      <RefreshButton onRefresh={p.onRefresh} isRefreshing={p.isRefreshing} title={t('header.refresh')} />
      <button type="button" className="btn btn-ghost btn-sm btn-square" title={t('header.configure')} aria-label={t('header.configure')} onClick={p.onConfigure}>
        <Settings2 className="size-4" />
      </button>
    </div>
  );
});
