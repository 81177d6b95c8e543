import type { LivePreviewTarget } from '../../print/state/LivePreviewTarget';
import { openEntityLivePreview } from '../../reports/utils/openEntityLivePreview';
import { openReportLivePreview } from '../../reports/utils/openReportLivePreview';

/** Shows a live preview in the one preview tab, titled "Aperçu — <what>"; the target goes to the shared target store. */
export function openLivePreview(target: LivePreviewTarget, what: string): void {
  const title = `Aperçu — ${what}`;
  if (target.kind === 'entity') openEntityLivePreview(target.entityType, target.entityId, title);
  else openReportLivePreview(target.templateId, target.entityType, target.entityIds, title);
}
