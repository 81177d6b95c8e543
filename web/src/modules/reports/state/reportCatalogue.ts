// The report catalogue as the core holds it: every report and document in registration order,
// what an entity type offers, and the values a report's parameters start from. The catalogue
// never changes while the page runs, so each answer is asked once.
import type { TemplateData } from './TemplateDescriptor';
import * as coreOps from '../../../core/ops.generated';

let all: readonly TemplateData[] | undefined;
const byEntity = new Map<string, readonly TemplateData[]>();
const bySelection = new Map<string, readonly TemplateData[]>();

function asked(cache: Map<string, readonly TemplateData[]>, read: (entityType: string) => TemplateData[], entityType: string): readonly TemplateData[] {
  let list = cache.get(entityType);
  if (!list) {
    list = Object.freeze(read(entityType));
    cache.set(entityType, list);
  }
  return list;
}

export function templateCatalogue(): readonly TemplateData[] {
  all ??= Object.freeze(coreOps.templateCatalogue());
  return all;
}

/** The documents of one record of that endpoint, in catalogue order. */
export function entityTemplateData(entityType: string): readonly TemplateData[] {
  return asked(byEntity, coreOps.getEntityTemplates, entityType);
}

/** The reports over records of that endpoint, in catalogue order. */
export function selectionTemplateData(entityType: string): readonly TemplateData[] {
  return asked(bySelection, coreOps.getSelectionTemplates, entityType);
}

/** Key → initial value, a boolean taking its company parameter when that one is set. */
export function initialTemplateParameterValues(templateId: string): Record<string, unknown> {
  return coreOps.initialTemplateParameterValues(templateId);
}
