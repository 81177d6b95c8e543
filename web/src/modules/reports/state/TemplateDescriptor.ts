import type { ComponentType, LazyExoticComponent, Ref } from 'react';
import type { TemplateData } from '../../../core/types/services';

export type { ReportParameter, TemplateData } from '../../../core/types/services';

/** What a report's template receives: the selection or the record, and the parameter values. */
export interface TemplateProps {
  entityIds?: string[];
  entityId?: string;
  params?: Record<string, unknown>;
  ref?: Ref<HTMLDivElement>;
}

export type TemplateIcon = ComponentType<{ size?: number | string; className?: string }>;

/** A report directory's export: its icon and its lazily loaded template. */
export interface TemplateModule {
  id: string;
  icon: TemplateIcon;
  Component: LazyExoticComponent<ComponentType<TemplateProps>> | ComponentType<TemplateProps>;
}

/** A catalogue entry with its icon and component, as the live preview shows it. */
export interface TemplateDescriptor extends TemplateData {
  icon: TemplateIcon;
  Component: TemplateModule['Component'];
}
