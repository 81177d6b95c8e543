// Wires the report catalogue into the sheets' preview button and the list pages' preview and
// report chooser. Light on purpose: the preview page and the report templates come in their
// own chunks when first shown.
import { installLivePreviewLink } from '../../../kit/entitySheet/livePreviewLink';
import { listPageSlots } from '../../lists/state/listPageSlots';
import { entityTemplateData, selectionTemplateData } from '../state/reportCatalogue';
import { openLivePreview } from '../../lists/utils/openLivePreview';
import { reportLabel } from './reportLabel';

const label = ({ id, label }: { id: string; label: string }) => ({ id, label: reportLabel(id, label) });

export function installReports(): void {
  // Through the list pages' opening, which keeps what the tab is titled after: a preview opened
  // from a sheet is titled again when the language changes, as one opened from a list is.
  installLivePreviewLink({
    getEntityTemplates: entityTemplateData,
    openEntityLivePreview: (entityType, entityId, what) => openLivePreview({ kind: 'entity', entityType, entityId }, what),
  });
  listPageSlots.templatesOf = (endpoint) => ({
    entity: entityTemplateData(endpoint).map(label),
    selection: selectionTemplateData(endpoint).map(label),
  });
}
