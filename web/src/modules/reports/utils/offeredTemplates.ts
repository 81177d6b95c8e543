import type { LivePreviewTarget } from '../../print/state/LivePreviewTarget';
import type { TemplateData } from '../state/TemplateDescriptor';
import { reportLabel } from './reportLabel';

/** The endpoint's name as its own document's id is written ("deliveryNote" gives "delivery-note"). */
const documentIdOf = (entityType: string) => entityType.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);

/**
 * What the preview of a target offers, the first one what it opens on unless a report was
 * chosen. A report over a selection offers the selection's reports. A record offers its documents, then the
 * reports over a selection of it: its own document first (the quotation for a quotation, the one
 * meant for the client, not an internal sheet such as its margins that a quick print would hand
 * over), and a report named as one of its documents only once (the document kept).
 */
export function offeredTemplates<T extends TemplateData>(
  target: LivePreviewTarget | null,
  entityTemplates: (entityType: string) => readonly T[],
  selectionTemplates: (entityType: string) => readonly T[],
): T[] {
  if (!target) return [];
  if (target.kind === 'report') return [...selectionTemplates(target.entityType)];
  const own = documentIdOf(target.entityType);
  const documents = [...entityTemplates(target.entityType)].sort((a, b) => Number(b.id === own) - Number(a.id === own));
  // Named as a document in the catalogue's French or in the interface language: some tables
  // tell the two apart ("Análisis de presupuestos"), the catalogue does not.
  const names = new Set(documents.flatMap((t) => [t.label, reportLabel(t.id, t.label)]));
  const seen = new Set(documents.map((t) => t.id));
  const reports = selectionTemplates(target.entityType).filter((t) => {
    if (seen.has(t.id) || names.has(t.label) || names.has(reportLabel(t.id, t.label))) return false;
    seen.add(t.id);
    return true;
  });
  return [...documents, ...reports];
}
