import { BookOpen, MessageSquare, MousePointerClick, PenLine } from 'lucide-react';
import { type ReactNode, useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { SidebarPanel } from '../../../kit/cards/SidebarPanel';
import { useSheetReadOnly } from '../../../kit/form/useSheetReadOnly';
import { useIdleReady } from '../../../kit/hooks/useIdleReady';
import { prewarmRichTextEditor } from '../../../kit/richText/prewarmRichTextEditor';
import { SheetTabPanel } from '../../lineLibrary/SheetTabPanel';
import { LINE_SIDEBAR_TABS, type LineSidebarTab } from '../utils/LINE_SIDEBAR_TABS';

export interface QuotationSidebarProps {
  isCollapsed: boolean;
  onToggleCollapse: () => void;
  onAddArticle?: (article: EntityRecord) => void;
  onAddComment?: (comment: EntityRecord) => void;
  commentQueryConditions?: readonly unknown[];
  selectedLineId?: string | null;
  /** A line of the document the line editor is made ready with while idle, when none is selected. */
  standbyLineId?: string | null;
  isReadOnly?: boolean;
  className?: string;
  activeTab?: LineSidebarTab;
  onActiveTabChange?: (tab: LineSidebarTab) => void;
  renderLineEditor: (lineId: string) => ReactNode;
  /** The article and comment libraries, when the screen provides them. */
  renderArticleLibrary?: () => ReactNode;
  renderCommentLibrary?: () => ReactNode;
}

/**
 * The "Bibliothèque" beside a document's lines: the article and comment libraries and the
 * editor of the selected line; a read-only document shows only the line tab.
 */
export function QuotationSidebar(props: QuotationSidebarProps) {
  const { t } = useTranslation('sidebar');
  const readOnly = useSheetReadOnly(props.isReadOnly);
  const [own, setOwn] = useState<LineSidebarTab>(LINE_SIDEBAR_TABS.ARTICLES);
  // The line editor holds a rich-text editor: the page's first one is made ready while idle.
  useEffect(() => prewarmRichTextEditor(), []);
  const active: LineSidebarTab = readOnly ? LINE_SIDEBAR_TABS.LINE : (props.activeTab ?? own);
  const tabs = [
    { key: LINE_SIDEBAR_TABS.ARTICLES, label: t('lineLibrary.tabs.articles'), icon: <BookOpen className="h-4 w-4" />, color: 'text-info' },
    { key: LINE_SIDEBAR_TABS.COMMENTS, label: t('lineLibrary.tabs.comments'), icon: <MessageSquare className="h-4 w-4" />, color: 'text-warning' },
    { key: LINE_SIDEBAR_TABS.LINE, label: t('lineLibrary.tabs.line'), icon: <PenLine className="h-4 w-4" />, color: 'text-primary' },
  ].filter((tab) => !readOnly || tab.key === LINE_SIDEBAR_TABS.LINE);
  const change = (key: string) => {
    const tab = key as LineSidebarTab;
    if (props.activeTab === undefined) setOwn(tab);
    props.onActiveTabChange?.(tab);
  };
  const lineId = props.selectedLineId ?? null;
  // The line editor is made hidden while idle, with a line of the document, and kept while
  // another tab shows: a double click then only shows it with its line, as switching lines in
  // the open editor does (≈15 ms), instead of making every field and the label's rich-text
  // editor on the click (≈90 and ≈140 ms of the main thread). It does not follow the selection
  // while hidden, so a click on a row costs no editor render.
  const lineActive = active === LINE_SIDEBAR_TABS.LINE;
  const standbyLine = props.standbyLineId ?? lineId;
  const standby = useIdleReady(!props.isCollapsed && standbyLine !== null, 500) && !lineActive && standbyLine !== null;
  const editorLine = lineActive ? lineId : standby ? standbyLine : null;
  return (
    <SidebarPanel
      isCollapsed={props.isCollapsed}
      onToggleCollapse={props.onToggleCollapse}
      title={t('lineLibrary.title')}
      tabs={tabs}
      activeTab={active}
      onTabChange={change}
      className={props.className}
      expandedWidth={active === LINE_SIDEBAR_TABS.LINE ? 'w-[50vw]' : 'w-80'}
    >
      <div className="min-h-0 flex-1" data-sidebar-content={active}>
        <SheetTabPanel tabKey={LINE_SIDEBAR_TABS.ARTICLES} isActive={active === LINE_SIDEBAR_TABS.ARTICLES}>
          {props.renderArticleLibrary?.() ?? <p className="text-sm text-base-content/60">{t('lineLibrary.emptyArticles')}</p>}
        </SheetTabPanel>
        <SheetTabPanel tabKey={LINE_SIDEBAR_TABS.COMMENTS} isActive={active === LINE_SIDEBAR_TABS.COMMENTS}>
          {props.renderCommentLibrary?.() ?? <p className="text-sm text-base-content/60">{t('lineLibrary.emptyComments')}</p>}
        </SheetTabPanel>
        <SheetTabPanel tabKey={LINE_SIDEBAR_TABS.LINE} isActive={lineActive} keepMounted={standby}>
          {editorLine ? (
            props.renderLineEditor(editorLine)
          ) : (
            <div className="flex h-full flex-col items-center justify-center gap-2 text-center text-sm text-base-content/60" data-no-line>
              <MousePointerClick className="h-8 w-8" aria-hidden="true" />
              <span className="font-semibold">{t('lineLibrary.noLineSelected')}</span>
              <span>{t('lineLibrary.noLineHint')}</span>
            </div>
          )}
        </SheetTabPanel>
      </div>
    </SidebarPanel>
  );
}
