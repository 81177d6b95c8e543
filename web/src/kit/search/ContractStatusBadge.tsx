import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import * as coreOps from '../../core/ops.generated';

export interface ContractStatusBadgeProps {
  contract: EntityRecord;
  size?: 'sm' | 'md';
  withSign?: boolean;
}

const SIGNS: Record<string, string> = { active: '✓', activeCancelled: '⬤', proposed: '⧖', cancelled: '✘', inactive: '✘' };

/** A contract's status as a badge in its tone (the status and tone are the core's). */
export function ContractStatusBadge({ contract, size = 'sm', withSign = true }: ContractStatusBadgeProps) {
  const { t } = useTranslation('contractSheet');
  const status = coreOps.getContractStatus(contract);
  const tone = coreOps.getContractStatusTone(contract);
  return (
    <span className={`badge badge-${tone} ${size === 'sm' ? 'badge-sm text-xs' : ''} gap-1 whitespace-nowrap`} data-contract-status={status}>
      {withSign && <span aria-hidden>{SIGNS[status] ?? ''}</span>}
      {t(`status.${status}`)}
    </span>
  );
}
