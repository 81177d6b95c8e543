import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { useTileData } from '../../hooks/useTileData';
import type { UnavailableRow } from '../../state/boardTypes';
import { dashboardTileOps } from '../../utils/dashboardTileOps';
import { DashboardCard } from './DashboardCard';

const BADGES: Record<UnavailableRow['badge'], string> = {
  info: 'badge-info',
  primary: 'badge-primary',
  secondary: 'badge-secondary',
  error: 'badge-error',
  neutral: 'badge-neutral',
};

/** The technicians unavailable today, each with an avatar and the reason of the unavailability. */
export function UnavailableTechniciansTile({ tileId }: { tileId: string }) {
  const { t } = useTranslation('dashboard');
  const { data, isLoading } = useTileData(tileId);
  const rows = useMemo(
    () =>
      data?.kind === 'items'
        ? dashboardTileOps.unavailableRows(data.items, data.references.technician ?? [], data.references.unavailabilityReason ?? [])
        : [],
    [data],
  );
  return (
    <DashboardCard tileId={tileId} title={t(`tiles.${tileId}.label`)}>
      {isLoading ? (
        <div className="flex flex-1 items-center justify-center text-base-content/50">…</div>
      ) : rows.length === 0 ? (
        <div className="flex flex-1 items-center justify-center text-sm text-base-content/50">{t('allAvailable')}</div>
      ) : (
        <ul className="mt-1 min-h-0 flex-1 space-y-1 overflow-y-auto">
          {rows.map((row, i) => (
            <li key={row.id ?? i} className="flex items-center gap-2 text-xs">
              <span
                className="flex h-6 w-6 shrink-0 items-center justify-center rounded-full text-[10px] font-semibold text-white"
                style={{ background: row.color }}
              >
                {row.initials}
              </span>
              <span className="min-w-0 flex-1 truncate">{row.name}</span>
              <span className={`badge badge-xs ${BADGES[row.badge]}`}>{row.reason ?? t('unknownReason')}</span>
            </li>
          ))}
        </ul>
      )}
    </DashboardCard>
  );
}
