// The one template of the selection reports built in the core: the report's load plan runs
// through the stores, the core builds the report from the caches, and the print preview lays
// it out. Parameter values arrive deferred, so typing in the panel stays responsive.
import { type ComponentType, useDeferredValue, useMemo } from 'react';
import { syncCoreClock } from '../../../core/syncCoreClock';
import { PrintPreview } from '../../print/components/PrintPreview';
import { DEFAULT_REPORT_STYLE } from '../../print/utils/DEFAULT_REPORT_STYLE';
import { useReportData } from '../hooks/useReportData';
import type { TemplateProps } from '../state/TemplateDescriptor';
import { reportPreviewItems } from '../utils/reportPreviewItems';
import { ReportLoadingPage } from './ReportLoadingPage';
import * as coreOps from '../../../core/ops.generated';

const NO_IDS: string[] = [];
const NO_PARAMS: Record<string, unknown> = {};

function SelectionReport({ templateId, entityIds = NO_IDS, params = NO_PARAMS, ref }: TemplateProps & { templateId: string }) {
  const frame = useMemo(() => coreOps.reportFrame(templateId), [templateId]);
  const data = useReportData(templateId, frame.mainStore ?? '', entityIds);
  const deferred = useDeferredValue(params);
  const items = useMemo(() => {
    if (frame.notice) return [];
    syncCoreClock();
    return reportPreviewItems(coreOps.buildReport(templateId, entityIds, deferred));
    // The caches are read again whenever a load ends or the selection's records change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [frame, templateId, entityIds, deferred, data.version, data.records]);
  if (frame.notice) return <ReportLoadingPage text={frame.notice} ref={ref} />;
  if (data.isLoading && (!frame.loadingWhileEmpty || data.records.length === 0)) return <ReportLoadingPage text={frame.loadingText ?? ''} ref={ref} />;
  return <PrintPreview items={items} settings={DEFAULT_REPORT_STYLE} ref={ref} />;
}

const bound = new Map<string, ComponentType<TemplateProps>>();

/** The template of one built report, made once per report id. */
export function selectionReportTemplate(templateId: string): ComponentType<TemplateProps> {
  let component = bound.get(templateId);
  if (!component) {
    const Report = (props: TemplateProps) => <SelectionReport templateId={templateId} {...props} />;
    Report.displayName = `SelectionReport(${templateId})`;
    component = Report;
    bound.set(templateId, component);
  }
  return component;
}
