import { useTranslation } from 'react-i18next';
import { formatMoneyRounded } from '../../../../utils/formatMoneyRounded';
import { useTileData } from '../../hooks/useTileData';
import { dashboardTileOps } from '../../utils/dashboardTileOps';
import { DashboardCard } from './DashboardCard';
import { TileBadge } from './TileBadge';

/** A sum of a money field over every record read, in euros without decimals (a failed query sums nothing). */
export function SumTile({ tileId, field, variant, badge }: { tileId: string; field: string; variant: 'hero-violet' | 'hero-pink'; badge: 'year' | 'label' }) {
  const { t } = useTranslation('dashboard');
  const { data, isLoading } = useTileData(tileId);
  const sum = data?.kind === 'items' ? dashboardTileOps.sum(data.items, field) : 0;
  const badgeText = badge === 'year' ? String(new Date().getFullYear()) : t(`tiles.${tileId}.badge`);
  return (
    <DashboardCard tileId={tileId} title={t(`tiles.${tileId}.label`)} variant={variant} aside={<TileBadge tone="hero" text={badgeText} />}>
      <div className="flex flex-1 items-end">
        <span className="truncate text-lg font-bold tabular-nums" data-testid="tile-value" title={isLoading ? undefined : formatMoneyRounded(sum)}>
          {isLoading ? '…' : formatMoneyRounded(sum)}
        </span>
      </div>
    </DashboardCard>
  );
}
