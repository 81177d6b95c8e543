// The live preview: one tab where the target's documents and reports are chosen, set, seen and
// printed. The target comes from the shared target store (or the tab's properties), so every
// window shows what was opened last.
import i18next from 'i18next';
import { Eye, FileText, Info, Printer, SlidersHorizontal, ZoomIn, ZoomOut } from 'lucide-react';
import { type MouseEvent, Suspense, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SidebarPanel, type SidebarTab } from '../../../kit/cards/SidebarPanel';
import type { BannerActionButton } from '../../../kit/entitySheet/BannerActionButton';
import { SheetBanner } from '../../../kit/entitySheet/SheetBanner';
import { storeRecordLabel } from '../../../kit/search/storeRecordLabel';
import { BaseSheet } from '../../../kit/sheet/BaseSheet';
import { isDesktopApp } from '../../../utils/isDesktopApp';
import { PreviewParametersPanel } from '../../print/components/PreviewParametersPanel';
import { PrinterPicker } from '../../print/components/PrinterPicker';
import type { LivePreviewTarget } from '../../print/state/LivePreviewTarget';
import { PREVIEW_ZOOM_STEPS } from '../../print/state/PREVIEW_ZOOM_STEPS';
import { useLivePreviewTargetStore } from '../../print/state/useLivePreviewTargetStore';
import { usePreviewZoomStore } from '../../print/state/usePreviewZoomStore';
import { createIframePrintHandler } from '../../print/utils/createIframePrintHandler';
import { useEntityResolution } from '../../../data/hooks/useEntityResolution';
import { openSheet } from '../../tabs/hooks/useTabNavigation';
import { initialTemplateParameterValues } from '../state/reportCatalogue';
import { useLineFocusStore } from '../state/useLineFocusStore';
import { getEntityTemplates, getSelectionTemplates } from '../templates/catalogue/ALL_TEMPLATES';
import { RecordLabel } from './RecordLabel';
import { TemplateList } from './TemplateList';
import { reportLabel } from '../utils/reportLabel';
import { offeredTemplates } from '../utils/offeredTemplates';

type SideTab = 'template' | 'parameters' | 'print';

export interface LivePreviewPageProps {
  entityType?: string;
  entityId?: string;
}

const BANNER_ENDPOINT = 'quotation';

function entityLabel(entityType: string): string {
  return i18next.t(`entities:${entityType}._label`, { defaultValue: entityType });
}


export function LivePreviewPage({ entityType, entityId }: LivePreviewPageProps) {
  const { t } = useTranslation('livePreview');
  const stored = useLivePreviewTargetStore((s) => s.target);
  const target = useMemo<LivePreviewTarget | null>(
    () => stored ?? (entityType && entityId ? { kind: 'entity', entityType, entityId } : null),
    [stored, entityType, entityId],
  );
  const offered = useMemo(() => offeredTemplates(target, getEntityTemplates, getSelectionTemplates), [target]);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [values, setValues] = useState<Record<string, unknown>>({});
  const [collapsed, setCollapsed] = useState(false);
  const [sideTab, setSideTab] = useState<SideTab>('template');
  const previewRef = useRef<HTMLDivElement | null>(null);
  const zoom = usePreviewZoomStore((s) => s.zoom);
  const desktop = isDesktopApp();

  // A new target, or a new list of templates, chooses again.
  useEffect(() => {
    setSelectedId(target?.kind === 'report' ? target.templateId : (offered[0]?.id ?? null));
  }, [target, offered]);
  const shown = offered.find((o) => o.id === selectedId) ?? offered[0];
  // A template shown anew, or a new target, starts from its initial values.
  useEffect(() => {
    setValues(shown ? initialTemplateParameterValues(shown.id) : {});
  }, [shown, target]);

  // The record's own label (its number) names a print of it in the printer's queue.
  const record = useEntityResolution(target?.kind === 'entity' ? target.entityType : '', target?.kind === 'entity' ? target.entityId : null);

  const print = useMemo(() => createIframePrintHandler(previewRef), []);
  const onPrint = useCallback(() => {
    if (desktop) {
      setCollapsed(false);
      setSideTab('print');
    } else void print();
  }, [desktop, print]);

  const onDoubleClick = useCallback(
    (event: MouseEvent<HTMLDivElement>) => {
      if (target?.kind !== 'entity') return;
      const line = (event.target as Element | null)?.closest?.('[data-line-id]');
      const lineId = line?.getAttribute('data-line-id');
      if (!lineId) return;
      useLineFocusStore.getState().requestFocus({ entityType: target.entityType, entityId: target.entityId, lineId });
      void openSheet(target.entityType, target.entityId);
    },
    [target],
  );

  if (!target)
    return (
      <BaseSheet
        banner={<SheetBanner entityType={t('entityType')} endpoint={BANNER_ENDPOINT} title={t('title')} standardActions={[]} badges={[{ variant: 'neutral', text: t('banner.noDocument') }]} />}
      >
        <div className="flex flex-col items-center gap-3 p-10 text-center opacity-70" data-testid="live-preview-empty">
          <Info size={32} aria-hidden />
          <p>{t('empty.noTarget')}</p>
        </div>
      </BaseSheet>
    );

  const entityText = entityLabel(target.entityType);
  if (!shown)
    return (
      <BaseSheet
        banner={
          <SheetBanner
            entityType={t('entityType')}
            endpoint={BANNER_ENDPOINT}
            title={t('title')}
            subtitle={t('banner.noTemplateFor', { entity: entityText })}
            standardActions={[]}
          />
        }
      >
        <div className="flex flex-col items-center gap-3 p-10 text-center opacity-70" data-testid="live-preview-no-template">
          <FileText size={32} aria-hidden />
          <p>{t('empty.noTemplate')}</p>
        </div>
      </BaseSheet>
    );

  const smallest = zoom <= PREVIEW_ZOOM_STEPS[0] + 0.001;
  const largest = zoom >= PREVIEW_ZOOM_STEPS[PREVIEW_ZOOM_STEPS.length - 1]! - 0.001;
  const zoomActions: BannerActionButton[] = [
    { id: 'zoomOut', icon: ZoomOut, title: t('zoom.out'), disabled: smallest, onClick: () => usePreviewZoomStore.getState().zoomOut() },
    { id: 'zoomReset', icon: Eye, label: `${Math.round(zoom * 100)} %`, title: t('zoom.reset'), onClick: () => usePreviewZoomStore.getState().resetZoom() },
    { id: 'zoomIn', icon: ZoomIn, title: t('zoom.in'), disabled: largest, onClick: () => usePreviewZoomStore.getState().zoomIn() },
  ];
  const endpoint = target.entityType;
  const titleContent =
    target.kind === 'report' ? undefined : (
      <span>
        {t('banner.connectedToPrefix')}{' '}
        <button
          type="button"
          className="link link-hover"
          title={t('banner.openSheet')}
          data-testid="live-preview-record"
          onClick={() => void openSheet(target.entityType, target.entityId)}
        >
          {entityText} <RecordLabel storeName={target.entityType} id={target.entityId} />
        </button>
      </span>
    );
  const sideTabs: SidebarTab[] = [
    { key: 'template', label: t('tabs.template'), icon: <FileText size={14} /> },
    { key: 'parameters', label: t('tabs.parameters'), icon: <SlidersHorizontal size={14} /> },
    ...(desktop ? [{ key: 'print', label: t('tabs.print'), icon: <Printer size={14} /> }] : []),
  ];
  const documentName =
    target.kind === 'report'
      ? reportLabel(shown.id, shown.label)
      : record.status === 'resolved'
        ? `${entityText} ${storeRecordLabel(target.entityType, record.record)}`
        : entityText;
  const Component = shown.Component;
  const rendered =
    shown.kind === 'selection' ? (
      <Component entityIds={target.kind === 'report' ? target.entityIds : [target.entityId]} params={values} ref={previewRef} />
    ) : target.kind === 'entity' ? (
      <Component entityId={target.entityId} params={values} ref={previewRef} />
    ) : null;

  return (
    <BaseSheet
      scrollable={false}
      banner={
        <SheetBanner
          entityType={t('entityType')}
          endpoint={endpoint}
          itemId={target.kind === 'entity' ? target.entityId : undefined}
          title={target.kind === 'report' ? reportLabel(shown.id, shown.label) : undefined}
          titleContent={titleContent}
          subtitle={target.kind === 'report' ? t('banner.selectionCount', { count: target.entityIds.length }) : undefined}
          standardActions={['print']}
          onPrint={onPrint}
          customActions={zoomActions}
        />
      }
    >
      <div className="flex h-full min-h-0 gap-2" data-testid="live-preview">
        <div className="min-w-0 flex-1 overflow-auto" onDoubleClick={onDoubleClick} data-testid="live-preview-body">
          <Suspense fallback={<p className="p-4 text-sm opacity-70">{t('loadingTemplate')}</p>}>{rendered}</Suspense>
        </div>
        <SidebarPanel
          isCollapsed={collapsed}
          onToggleCollapse={() => setCollapsed((c) => !c)}
          title={entityText}
          tabs={sideTabs}
          activeTab={sideTab}
          onTabChange={(key) => setSideTab(key as SideTab)}
        >
          {sideTab === 'template' && (
            <TemplateList templates={offered} selectedId={shown.id} onSelect={setSelectedId} emptyText={t('templates.none')} />
          )}
          {sideTab === 'parameters' && (
            <PreviewParametersPanel parameters={shown.parameters} values={values} onChange={(key, value) => setValues((v) => ({ ...v, [key]: value }))} />
          )}
          {sideTab === 'print' && desktop && <PrinterPicker previewRef={previewRef} documentName={documentName} />}
        </SidebarPanel>
      </div>
    </BaseSheet>
  );
}
