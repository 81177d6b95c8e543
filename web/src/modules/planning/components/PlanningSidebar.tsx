// The planning's side panel: the selected appointment ("Infos RDV") and the appointments still
// to be dated ("Sans date"), whose cards are dragged onto the calendar while the panel is
// expanded on that tab.
import { CalendarX, Info, Search, X } from 'lucide-react';
import { type PointerEvent as ReactPointerEvent, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { AppointmentCard } from '../../../kit/cards/AppointmentCard';
import { SidebarPanel } from '../../../kit/cards/SidebarPanel';
import type { useUnscheduledAppointments } from '../hooks/useUnscheduledAppointments';
import { AppointmentInfoTab, type AppointmentInfoTabProps } from './AppointmentInfoTab';

export const UNSCHEDULED_CARDS_SHOWN = 20;

interface Props extends AppointmentInfoTabProps {
  isCollapsed: boolean;
  onToggleCollapse: () => void;
  unscheduled: ReturnType<typeof useUnscheduledAppointments>;
  onAppointmentDoubleClick: (appointment: EntityRecord) => void;
  /** A card pressed while it can be dragged: the page follows the pointer and drops it. */
  onCardPointerDown: (appointment: EntityRecord, event: ReactPointerEvent) => void;
}

export function PlanningSidebar(p: Props) {
  const { t } = useTranslation('planning');
  const [tab, setTab] = useState<'info' | 'unscheduled'>('info');
  const u = p.unscheduled;
  const draggable = !p.isCollapsed && tab === 'unscheduled';
  const shown = u.filteredAppointments.slice(0, UNSCHEDULED_CARDS_SHOWN);
  const more = u.filteredAppointments.length - shown.length;
  return (
    <SidebarPanel
      isCollapsed={p.isCollapsed}
      onToggleCollapse={p.onToggleCollapse}
      title={t('sidebar.title')}
      tabs={[
        { key: 'info', label: t('sidebar.infoTab'), icon: <Info className="size-4" />, color: p.appointment ? 'text-primary' : undefined },
        { key: 'unscheduled', label: t('sidebar.unscheduledTab', { count: u.totalCount }), icon: <CalendarX className="size-4" /> },
      ]}
      activeTab={tab}
      onTabChange={(key) => setTab(key as 'info' | 'unscheduled')}
    >
      {tab === 'info' ? (
        <AppointmentInfoTab {...p} />
      ) : (
        <div className="flex flex-col gap-2 p-2" data-unscheduled-list>
          <div className="flex gap-1">
            <label className="input input-sm input-bordered flex items-center gap-1 flex-1">
              <Search className="size-3.5 opacity-60" aria-hidden />
              <input
                type="text"
                className="grow"
                placeholder={t('sidebar.search')}
                value={u.searchQuery}
                onChange={(e) => u.setSearchQuery(e.target.value)}
              />
            </label>
            <button type="button" className="btn btn-sm btn-ghost btn-square" title={t('sidebar.clear')} aria-label={t('sidebar.clear')} onClick={u.clearSearch}>
              <X className="size-4" />
            </button>
          </div>
          {u.isLoading && u.appointments.length === 0 ? (
            Array.from({ length: 6 }, (_, i) => <div key={i} className="skeleton h-20 w-full" />)
          ) : shown.length === 0 ? (
            <div className="flex flex-col items-center gap-2 p-4 opacity-70">
              <CalendarX className="size-6" aria-hidden />
              <p>{u.searchQuery.trim() ? t('sidebar.noMatch') : t('sidebar.nothingToPlan')}</p>
            </div>
          ) : (
            <>
              {shown.map((a) => (
                <div
                  key={String(a.Id)}
                  onPointerDown={draggable ? (e) => p.onCardPointerDown(a, e) : undefined}
                  className={draggable ? 'cursor-grab touch-none' : undefined}
                >
                  <AppointmentCard appointment={a} isDraggable={draggable} onDoubleClick={p.onAppointmentDoubleClick} />
                </div>
              ))}
              {more > 0 && <p className="text-xs opacity-70 text-center">{t('sidebar.more', { count: more })}</p>}
            </>
          )}
        </div>
      )}
    </SidebarPanel>
  );
}
