// Every report and document of the core's catalogue, in its order, with the icon and template
// of its report directory; a report whose directory has not landed yet shows a page naming it.
import { FileText } from 'lucide-react';
import { lazy } from 'react';
import { entityTemplateData, selectionTemplateData, templateCatalogue } from '../../state/reportCatalogue';
import type { TemplateData, TemplateDescriptor } from '../../state/TemplateDescriptor';
import { REPORT_MODULES } from './REPORT_MODULES';

const described = new Map<string, TemplateDescriptor>();

function describe(data: TemplateData): TemplateDescriptor {
  let descriptor = described.get(data.id);
  if (!descriptor) {
    const module = REPORT_MODULES.get(data.id);
    descriptor = module
      ? { ...data, icon: module.icon, Component: module.Component, isBuilt: true }
      : {
          ...data,
          icon: FileText,
          Component: lazy(async () => ({ default: (await import('../../components/ReportPlaceholderTemplate')).placeholderTemplate(data.label) })),
          isBuilt: false,
        };
    described.set(data.id, descriptor);
  }
  return descriptor;
}

export function allTemplates(): TemplateDescriptor[] {
  return templateCatalogue().map(describe);
}

export function getEntityTemplates(entityType: string): TemplateDescriptor[] {
  return entityTemplateData(entityType).map(describe);
}

export function getSelectionTemplates(entityType: string): TemplateDescriptor[] {
  return selectionTemplateData(entityType).map(describe);
}
