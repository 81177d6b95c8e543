import type { TemplateModule } from '../../state/TemplateDescriptor';

/**
 * The report modules of a module glob (keys "../<id>/index.ts"), taken in the order of their
 * keys, so that a report whose id extends another's with a dash comes first; an entry with a
 * path segment beginning with "_" is skipped, and a module without a `TEMPLATE` dropped.
 */
export function collectReportModules(modules: Record<string, { TEMPLATE?: TemplateModule }>): Map<string, TemplateModule> {
  const out = new Map<string, TemplateModule>();
  const keys = Object.keys(modules).sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  for (const key of keys) {
    if (key.split('/').some((segment) => segment.startsWith('_'))) continue;
    const template = modules[key]?.TEMPLATE;
    if (template) out.set(template.id, template);
  }
  return out;
}
