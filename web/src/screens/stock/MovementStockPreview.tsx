import { ArrowRight } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import { idText, store, text } from './stockShared';
import { numberOf } from '../../utils/numberOf';
import * as coreOps from '../../modules/stock/coreOps';

export interface MovementStockPreviewProps {
  articleId: string | null;
  movementTypeId: string | null;
  depotId: string | null;
  vehicleId: string | null;
  quantity: number | null;
  reserved?: boolean;
  isNew: boolean;
  /** Grid columns taken. Default 2. */
  span?: number;
}

/** One record of `endpoint` whose fields equal the given values, from the server; null when none. */
async function firstWhere(endpoint: string, values: Record<string, string>): Promise<EntityRecord | null> {
  const conditions = Object.entries(values).map(([field, value]) => coreOps.rule(field, value));
  const answer = await store(endpoint).fetchRaw({ pageSize: 1, page: 1, filterTree: { Operator: 'AND', Conditions: conditions } as never });
  return answer.data[0] ?? null;
}

/** A record's field from the cache, else from the server. */
async function labelOf(endpoint: string, id: string, field: string): Promise<string> {
  const cached = store(endpoint).getById(id);
  if (cached) return text(cached[field]);
  return text((await firstWhere(endpoint, { Id: id }))?.[field]);
}

/**
 * The stock before and after a new movement, where it moves: the vehicle's stock, the depot's
 * available or reserved stock, or the article's. An answer arriving after a newer change is
 * dropped; nothing is shown until the stock before is known.
 */
export function MovementStockPreview({ articleId, movementTypeId, depotId, vehicleId, quantity, reserved = false, isNew, span = 2 }: MovementStockPreviewProps) {
  const { t } = useTranslation('movementSheet');
  const type = movementTypeId ? store('movementType').getById(movementTypeId) : undefined;
  const direction = text(type?.Direction);
  const plan = coreOps.planMovementStockPreview({ isNew, articleId, direction, quantity, reserved, depotId, vehicleId });
  const [shown, setShown] = useState<{ before: number; place: string } | null>(null);
  const request = useRef(0);
  const key = plan.active ? [plan.source, plan.field, articleId, depotId, vehicleId].join('|') : '';

  useEffect(() => {
    const ticket = ++request.current;
    setShown(null);
    if (!key || !articleId) return;
    const read = async (): Promise<{ before: number; place: string }> => {
      if (plan.source === 'vehicle' && vehicleId) {
        const [row, place] = await Promise.all([firstWhere('vehicleStock', { ArticleId: articleId, VehicleId: vehicleId }), labelOf('vehicle', vehicleId, 'Designation')]);
        return { before: numberOf(row?.Available), place };
      }
      if (plan.source === 'depot' && depotId) {
        const [row, place] = await Promise.all([firstWhere('articleDepot', { ArticleId: articleId, DepotId: depotId }), labelOf('depot', depotId, 'Name')]);
        return { before: numberOf(row?.[plan.field]), place };
      }
      return { before: numberOf(store('article').getById(articleId)?.[plan.field]), place: '' };
    };
    read()
      .then((answer) => {
        if (ticket === request.current) setShown(answer);
      })
      .catch(() => undefined);
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the key stands for what is read
  }, [key]);

  if (!plan.active || shown === null) return null;
  const after = coreOps.movementStockAfter(shown.before, quantity ?? 0, direction);
  const caption = [t(`preview.${plan.caption}`), shown.place].filter((s) => s !== '').join(' ');
  return (
    <div className="rounded-lg border border-base-300 bg-base-200 px-3 py-2 text-sm" style={{ gridColumn: `span ${span}` }} data-stock-preview="">
      <div className="font-semibold" data-stock-preview-caption="">
        {caption}
      </div>
      <div className="mt-1 flex items-center gap-2 tabular-nums">
        <span data-stock-before="">{idText(shown.before) ?? '0'}</span>
        <ArrowRight className="size-4" aria-label="→" />
        <span data-stock-after="">{String(after)}</span>
      </div>
    </div>
  );
}
