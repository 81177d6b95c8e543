import { useLivePreviewTargetStore } from '../../print/state/useLivePreviewTargetStore';
import { openLivePreviewTab } from './openLivePreviewTab';

/** Shows one record's documents and reports in the live preview tab. */
export function openEntityLivePreview(entityType: string, entityId: string, title: string): void {
  useLivePreviewTargetStore.getState().setTarget({ kind: 'entity', entityType, entityId });
  openLivePreviewTab(title);
}
