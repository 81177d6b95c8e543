import { useLivePreviewTargetStore } from '../../print/state/useLivePreviewTargetStore';
import { openLivePreviewTab } from './openLivePreviewTab';

/** Shows a report over the selected records in the live preview tab. */
export function openReportLivePreview(templateId: string, entityType: string, entityIds: string[], title: string): void {
  useLivePreviewTargetStore.getState().setTarget({ kind: 'report', templateId, entityType, entityIds: [...entityIds] });
  openLivePreviewTab(title);
}
