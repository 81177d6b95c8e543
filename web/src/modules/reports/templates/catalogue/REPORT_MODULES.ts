import type { TemplateModule } from '../../state/TemplateDescriptor';
import { collectReportModules } from './collectReportModules';

/** Every report directory beside this one that exports its `TEMPLATE`, by report id. */
export const REPORT_MODULES = collectReportModules(import.meta.glob<{ TEMPLATE?: TemplateModule }>('../*/index.ts', { eager: true }));
