import type { ComponentType, LazyExoticComponent, Ref } from 'react';
import type { TemplateParameter } from '../../print/utils/TemplateParameter';

/** A report parameter as the catalogue gives it, with the help of the document options. */
export interface ReportParameter extends TemplateParameter {
  help?: string;
  /** The company parameter whose value, when set, a boolean starts from. */
  defaultParameterName?: string;
}

/** A report or document of the core's catalogue. */
export interface TemplateData {
  kind: 'entity' | 'selection';
  id: string;
  label: string;
  entityType: string;
  parameters: ReportParameter[];
  /** The name of its template component. */
  component: string;
}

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
