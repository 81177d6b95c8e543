import { Lock } from 'lucide-react';
import { memo, type ReactNode, type RefObject, useEffect, useMemo, useRef } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { BannerButtonContext } from '../columns/BannerButton';
import type { TableColumn } from '../columns/TableColumn';
import { CellEditor } from '../editing/CellEditor';
import { tableText } from '../editing/tableText';
import { BANNER_CLASS } from './BANNER_CLASS';
import { columnBannerActions } from './columnBannerActions';
import { ModeSwitch } from './ModeSwitch';
import { SectionTitle } from './SectionTitle';
import type { TableActionInputs } from './TableActionInputs';
import { TableActionButtons } from './TableActionButtons';
import type { TableMode } from '../selection/TableMode';

/** What the editor area reserves beside the action strip. */
const EDITOR_RESERVE = 200;
const FOCUSABLE_INPUTS = 'input:not([disabled]), button:not([disabled]), select:not([disabled]), textarea:not([disabled])';
const FOCUSABLE = 'a[href], [tabindex]:not([tabindex="-1"]), input, button, select, textarea';

export interface BulkEditBarProps {
  mode: TableMode;
  onModeChange: (mode: TableMode) => void;
  availableModes?: readonly TableMode[];
  sectionTitle?: string;
  sectionIcon?: ReactNode;
  selectedCellCount: number;
  /** The selection spans several columns. */
  multiColumn: boolean;
  /** The column of the selection, when it lies in one. */
  column?: TableColumn;
  /** The column is read-only for the first selected row; its reason's text, if any. */
  columnReadOnly?: { reason?: string } | null;
  barValue: unknown;
  setBarValue: (value: unknown) => void;
  barInputRef: RefObject<HTMLElement | null>;
  formulaPreview?: string;
  commit: (value?: unknown) => void;
  firstRow?: EntityRecord;
  firstRowKey?: string;
  /** Built while a column is being edited. */
  bannerContext?: BannerButtonContext | null;
  actions: TableActionInputs;
}

function BulkEditBarView(props: BulkEditBarProps) {
  const { column, multiColumn, selectedCellCount, columnReadOnly, firstRowKey } = props;
  const area = useRef<HTMLDivElement>(null);
  const oneColumn = !!column && !multiColumn;
  const readOnly = selectedCellCount === 0 || !!columnReadOnly || multiColumn;
  const editable = oneColumn && !readOnly;

  useEffect(() => {
    if (!editable || !firstRowKey) return undefined;
    const timer = setTimeout(() => {
      const root = area.current;
      if (!root || root.contains(document.activeElement)) return;
      const target =
        root.querySelector<HTMLElement>('[data-autofocus="true"]') ??
        root.querySelector<HTMLElement>(FOCUSABLE_INPUTS) ??
        root.querySelector<HTMLElement>(FOCUSABLE);
      target?.focus();
    }, 0);
    return () => clearTimeout(timer);
  }, [editable, column?.key, firstRowKey, readOnly]);

  const columnActions = useMemo(
    () => (multiColumn ? [] : columnBannerActions(column?.bannerButtons, props.bannerContext ?? null)),
    [multiColumn, column?.bannerButtons, props.bannerContext],
  );
  const reason = columnReadOnly ? columnReadOnly.reason ?? tableText('cellEdit.readOnly') : '';

  return (
    <div className={BANNER_CLASS} data-bulk-edit-bar="">
      <ModeSwitch mode={props.mode} onModeChange={props.onModeChange} availableModes={props.availableModes} />
      <SectionTitle title={props.sectionTitle} icon={props.sectionIcon} />
      {multiColumn && (
        <span className="shrink-0 text-xs text-base-content/70" data-multi-column="">
          {tableText('cellEdit.multiColumnSelection', { count: selectedCellCount })}
        </span>
      )}
      {oneColumn && columnReadOnly && (
        <span className="badge badge-warning badge-sm shrink-0 gap-1" title={reason} data-read-only-badge="">
          <Lock size={10} />
          {reason}
        </span>
      )}
      {oneColumn ? (
        <div ref={area} className="relative flex min-w-0 flex-1 items-center border-t border-base-300 pt-1" data-banner-fill={EDITOR_RESERVE} data-editor-area="">
          <span className="absolute -top-2 left-1 bg-base-100 px-1 text-[10px] leading-none text-base-content/60">{column.header}</span>
          <CellEditor
            column={column}
            value={props.barValue}
            onChange={props.setBarValue}
            readOnly={readOnly}
            inputRef={props.barInputRef}
            formulaPreview={props.formulaPreview}
            commit={props.commit}
            row={props.firstRow}
            itemId={props.firstRowKey}
          />
        </div>
      ) : (
        <div className="min-w-0 flex-1" data-banner-fill="0" />
      )}
      <TableActionButtons copyTitle={tableText('cellEdit.buttons.copy')} {...props.actions} columnActions={columnActions} />
    </div>
  );
}

/** The banner of cell mode: the editor of the selected cells and the action strip. */
export const BulkEditBar = memo(BulkEditBarView);
