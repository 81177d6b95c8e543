import i18next from 'i18next';
import { AlertTriangle } from 'lucide-react';
import type { EntityRecord } from '../../core/coreTypes';
import { useEntityResolution } from '../../data/hooks/useEntityResolution';
import { storeRecordLabel } from './storeRecordLabel';

export interface EntityLabelProps {
  storeName: string;
  id: string | null | undefined;
  labelField?: string;
  emptyText?: string;
  className?: string;
}

function labelOf(storeName: string, record: EntityRecord, labelField: string | undefined): string {
  const own = labelField ? record[labelField] : undefined;
  if (own !== null && own !== undefined && own !== '') return String(own);
  return storeRecordLabel(storeName, record);
}

/** The label of one record by store and id; uncached records come through the request batcher. */
export function EntityLabel({ storeName, id, labelField, emptyText = '—', className = '' }: EntityLabelProps) {
  // The titles are read when drawn, not through a hook: a page of rows draws hundreds of labels,
  // and each hook subscribed to the language on its own.
  const t = (key: string, options?: Record<string, unknown>) => i18next.t(`controls:${key}`, options);
  const resolution = useEntityResolution(storeName, id);
  if (resolution.status === 'empty') return <span className={className}>{emptyText}</span>;
  if (resolution.status === 'loading')
    return <span className={`skeleton inline-block h-3 w-16 align-middle ${className}`} title={t('entityLabel.loading')} data-entity-label="loading" />;
  if (resolution.status === 'unavailable')
    return (
      <span className={`inline-flex text-warning ${className}`} title={t('entityLabel.unavailable', { id: resolution.id })} data-entity-label="unavailable">
        <AlertTriangle className="size-3.5" aria-hidden />
      </span>
    );
  const label = labelOf(storeName, resolution.record, labelField);
  // Bare text when no class asks for a box: a list page draws one per relation cell, and each
  // element is styled and laid out with the page.
  return className === '' ? <>{label}</> : <span className={className}>{label}</span>;
}
