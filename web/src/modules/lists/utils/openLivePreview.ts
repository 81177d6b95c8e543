import i18next from 'i18next';
import type { LivePreviewTarget } from '../../print/state/LivePreviewTarget';
import { templateCatalogue } from '../../reports/state/reportCatalogue';
import { openEntityLivePreview } from '../../reports/utils/openEntityLivePreview';
import { openReportLivePreview } from '../../reports/utils/openReportLivePreview';
import { reportLabel } from '../../reports/utils/reportLabel';

let shown: { target: LivePreviewTarget; what: string } | null = null;

function titleOf(what: string): string {
  return i18next.t('livePreview:tabTitle', { what, defaultValue: `Aperçu — ${what}` });
}

/** Shows a live preview in the one preview tab, titled "Aperçu — <what>" in the interface language; the target goes to the shared target store. */
export function openLivePreview(target: LivePreviewTarget, what: string): void {
  shown = { target, what };
  const title = titleOf(what);
  if (target.kind === 'entity') openEntityLivePreview(target.entityType, target.entityId, title);
  else openReportLivePreview(target.templateId, target.entityType, target.entityIds, title);
}

/** The preview tab's title in the language now: a report is named again from the tables; null before any preview. */
export function livePreviewTitle(): string | null {
  if (!shown) return null;
  const { target, what } = shown;
  if (target.kind === 'entity') return titleOf(what);
  const label = templateCatalogue().find((t) => t.id === target.templateId)?.label;
  return titleOf(label ? reportLabel(target.templateId, label) : what);
}
