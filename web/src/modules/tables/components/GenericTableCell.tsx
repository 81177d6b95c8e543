import { isValidElement, memo } from 'react';
import type { ReactElement, ReactNode } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import { EntityLabel } from '../../../kit/search/EntityLabel';
import type { TableColumn } from '../columns/TableColumn';
import { InterventionTypeColorLabel } from '../cells/InterventionTypeColorLabel';
import { Muted } from '../cells/Muted';
import { SiteClientClientCell } from '../cells/SiteClientClientCell';
import { type BandKey, bandStyle } from '../utils/cellBands';
import { fitsUnclipped } from '../utils/fitsUnclipped';

export interface GenericTableCellProps {
  column: TableColumn;
  columnIndex: number;
  /** The column's number from one among all of the table's, the leading one included. */
  ariaColumn: number;
  rowIndex: number;
  rowKey: string;
  record: EntityRecord;
  /** The row's value of the column's `fkSource`, else of its key: what re-renders a cell without `render`. */
  watchedValue: unknown;
  selected: boolean;
  rowSelected: boolean;
  crossedOut: boolean;
  modified: boolean;
  /** Another user's value waiting on this cell, as its mark says it; null for none. */
  conflict?: string | null;
  readOnly: boolean;
  /** The first validation error's message; null: valid. */
  invalidMessage: string | null;
  /** The dashed outline of a marked cell (see `cellBandKey`); null: none. */
  bands: BandKey | null;
  renderContent: (column: TableColumn, record: EntityRecord) => ReactNode;
  /** The column's width in pixels, by which a number is judged to fit unclipped; null: unknown. */
  width?: number | null;
}

const ALIGN: Record<string, string> = { left: 'text-left', center: 'text-center', right: 'text-right' };

const TEXT_CLASS = /^(text-(xs|sm|base|error|warning|success|info|primary|secondary|accent|base-content(\/\d+)?)|font-(mono|medium|semibold|bold)|italic)$/;

/**
 * The class of a content that is only a styled text (a span with a class and a text, as a
 * muted "-" or a date in small type): the cell takes the class and draws the text itself, one
 * element fewer, the same picture. Null for any other content.
 */
export function textWrapperClass(content: ReactNode): string | null {
  if (!isValidElement(content) || content.key !== null) return null;
  const props = content.props as Record<string, unknown>;
  let className: string;
  if (content.type === 'span') {
    if (Object.keys(props).length !== 2 || typeof props.className !== 'string') return null;
    className = props.className;
  } else if (content.type === Muted) {
    if (Object.keys(props).some((k) => k !== 'children' && k !== 'className')) return null;
    className = `text-base-content/70 ${typeof props.className === 'string' ? props.className : ''}`.trim();
  } else return null;
  if (typeof props.children !== 'string') return null;
  // Classes of the text alone: a badge or a block would not look the same on the cell.
  return className.split(/\s+/).every((c) => c === '' || TEXT_CLASS.test(c)) ? className : null;
}

/**
 * Whether a cell's content is one line of text no taller than the cell's line height: such a
 * cell is padded to the row's height (`generic-table-text`) instead of being centred in it. A
 * cell whose content is shorter than its height is laid out a second time to place the content,
 * and on a page of text cells that second layout was a third of the table's layout time. The
 * text sits where centring put it. Other content (an element, a taller type) is still centred,
 * so a row never grows.
 */
export function fillsRowWithPadding(content: ReactNode, textClass: string | null): boolean {
  if (isValidElement(content)) return drawsOneLine(content);
  if (typeof content !== 'string' && typeof content !== 'number') return false;
  return textClass === null || !textClass.split(/\s+/).includes('text-base');
}

/**
 * The record labels drawn through components, padded like text: each draws one line of text in
 * the cell's type (a colour dot beside it for an intervention type), or while its record is on
 * its way or missing a placeholder, a small text or an icon no taller than that line; in
 * Chromium each sits where centring put it, normal and compact. A page of appointments has
 * five of them a row. The kit's record label only when given no class, which could make its
 * text taller.
 */
const ONE_LINE_LABELS: ReadonlySet<unknown> = new Set([SiteClientClientCell, InterventionTypeColorLabel]);

function drawsOneLine(content: ReactElement): boolean {
  if (content.type === EntityLabel) {
    const className = (content.props as { className?: unknown }).className;
    return className === undefined || className === '';
  }
  return ONE_LINE_LABELS.has(content.type);
}

function same(a: GenericTableCellProps, b: GenericTableCellProps): boolean {
  return (
    a.column.render === b.column.render &&
    a.column.key === b.column.key &&
    a.column.align === b.column.align &&
    a.column.type === b.column.type &&
    a.column.fkSource === b.column.fkSource &&
    // A drawn cell (a template, a grouped cell) may read any field of its record: it follows the
    // record; a plain cell follows its one value.
    (a.column.render ? a.record === b.record : Object.is(a.watchedValue, b.watchedValue)) &&
    a.rowIndex === b.rowIndex &&
    a.columnIndex === b.columnIndex &&
    a.ariaColumn === b.ariaColumn &&
    a.rowKey === b.rowKey &&
    a.selected === b.selected &&
    a.rowSelected === b.rowSelected &&
    a.crossedOut === b.crossedOut &&
    a.modified === b.modified &&
    a.readOnly === b.readOnly &&
    a.invalidMessage === b.invalidMessage &&
    (a.conflict ?? null) === (b.conflict ?? null) &&
    a.bands === b.bands &&
    (a.width ?? null) === (b.width ?? null) &&
    a.renderContent === b.renderContent
  );
}

/**
 * One cell with the data attributes the selection, outlines, flashes and live changes rely on.
 * A marked cell's outline is its inline background from the first render, with its key in
 * `data-bands` (what a flash puts back when it ends).
 */
export const GenericTableCell = memo(function GenericTableCell(props: GenericTableCellProps) {
  const { column, columnIndex, rowIndex, rowKey, record, selected, rowSelected, crossedOut, modified, readOnly, invalidMessage, bands } = props;
  let content = props.renderContent(column, record);
  const textClass = textWrapperClass(content);
  if (textClass !== null) content = (content as { props: { children: string } }).props.children;
  // Clipped, not hidden: a hidden overflow makes every cell a scroll container, which costs its
  // own layer and a share of every layout and paint of the table; the ellipsis is the same.
  // The "-" of no value fits any column, so it goes unclipped, and so does a number that
  // surely fits its column (fitsUnclipped): each clip is a node of the paint's property trees
  // and splits the table's paint into one more chunk (half the cells of a page of appointments
  // are dashes).
  const unclipped = content === '-' || fitsUnclipped(content, textClass, props.width ?? null);
  const classes = [ALIGN[column.align ?? 'left'], unclipped ? 'border-r border-base-300 whitespace-nowrap' : 'border-r border-base-300 overflow-clip text-ellipsis whitespace-nowrap'];
  if (selected || (rowSelected && !crossedOut)) classes.push('cell-selected');
  if (fillsRowWithPadding(content, textClass)) classes.push('generic-table-text');
  if (textClass !== null) classes.push(textClass);
  return (
    <td
      className={classes.join(' ')}
      aria-colindex={props.ariaColumn}
      data-row-index={rowIndex}
      data-column-index={columnIndex}
      data-item-id={rowKey}
      data-field={column.key}
      data-field-source={column.fkSource}
      data-modified={modified ? 'true' : undefined}
      data-validation-error={invalidMessage !== null ? 'true' : undefined}
      data-conflict={props.conflict ?? undefined}
      data-readonly={readOnly ? 'true' : undefined}
      data-bands={bands ?? undefined}
      title={invalidMessage ?? props.conflict ?? undefined}
      style={bandStyle(bands)}
    >
      {content}
    </td>
  );
}, same);
