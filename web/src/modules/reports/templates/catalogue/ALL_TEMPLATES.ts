// Every report and document of the core's catalogue, in its order, with the icon of its report
// directory. The core builds every one of them (a test of the core holds it), so an entry whose
// directory is missing still prints, through its kind's template, under a plain icon.
import { FileText } from 'lucide-react';
import { entityTemplateData, selectionTemplateData, templateCatalogue } from '../../state/reportCatalogue';
import type { TemplateData, TemplateDescriptor } from '../../state/TemplateDescriptor';
import { lazyDocumentPrint } from '../../utils/lazyDocumentPrint';
import { lazySelectionReport } from '../../utils/lazySelectionReport';
import { REPORT_MODULES } from './REPORT_MODULES';

const described = new Map<string, TemplateDescriptor>();

function describe(data: TemplateData): TemplateDescriptor {
  let descriptor = described.get(data.id);
  if (!descriptor) {
    const module = REPORT_MODULES.get(data.id);
    descriptor = module
      ? { ...data, icon: module.icon, Component: module.Component }
      : { ...data, icon: FileText, Component: data.kind === 'entity' ? lazyDocumentPrint(data.id) : lazySelectionReport(data.id) };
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
