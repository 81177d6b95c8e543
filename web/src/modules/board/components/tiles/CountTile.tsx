import { useTranslation } from 'react-i18next';
import { useTileData } from '../../hooks/useTileData';
import { formatTileCount } from '../../utils/formatTileCount';
import type { TileTone } from '../../utils/TILE_VIEWS';
import { DashboardCard } from './DashboardCard';
import { TileBadge } from './TileBadge';

const VALUE_TONES = { warning: 'text-warning', error: 'text-error' } as const;

/** A count of records: "…" while loading, "—" when the query failed. */
export function CountTile({ tileId, badge, valueTone }: { tileId: string; badge: TileTone; valueTone?: 'warning' | 'error' }) {
  const { t } = useTranslation('dashboard');
  const { data, isLoading } = useTileData(tileId);
  const value = isLoading ? '…' : formatTileCount(data?.kind === 'count' ? data.count : null);
  return (
    <DashboardCard tileId={tileId} title={t(`tiles.${tileId}.label`)}>
      <div className="flex flex-1 items-end justify-between gap-2">
        <span className={`text-2xl font-bold tabular-nums ${valueTone ? VALUE_TONES[valueTone] : ''}`} data-testid="tile-value">
          {value}
        </span>
        <TileBadge tone={badge} text={t(`tiles.${tileId}.badge`)} />
      </div>
    </DashboardCard>
  );
}
