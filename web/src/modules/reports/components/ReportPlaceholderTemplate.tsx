import type { ComponentType } from 'react';
import { useTranslation } from 'react-i18next';
import type { TemplateProps } from '../state/TemplateDescriptor';
import { ReportLoadingPage } from './ReportLoadingPage';

function Placeholder({ label, ref }: TemplateProps & { label: string }) {
  const { t } = useTranslation('livePreview');
  return <ReportLoadingPage text={t('report.notBuilt', { label })} ref={ref} />;
}

const made = new Map<string, ComponentType<TemplateProps>>();

/** The page a report shows until its template lands: it names the report. */
export function placeholderTemplate(label: string): ComponentType<TemplateProps> {
  let component = made.get(label);
  if (!component) {
    const Named = (props: TemplateProps) => <Placeholder label={label} {...props} />;
    component = Named;
    made.set(label, component);
  }
  return component;
}
