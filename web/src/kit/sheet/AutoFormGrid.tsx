import { Children, isValidElement, type ReactNode } from 'react';
import { autoFormGridColumns } from './autoFormGridColumns';
import { gridCellStyle } from './gridCellStyle';

interface Props {
  children?: ReactNode;
  /** Pixels. Default 250. */
  minItemWidth?: number;
  maxColumns?: number;
  /** Pixels. Default 16. */
  gap?: number;
  className?: string;
}

/** Lays fields out in as many columns as fit; children may carry `span` and `rowSpan`. */
export function AutoFormGrid({ children, minItemWidth = 250, maxColumns, gap = 16, className = '' }: Props) {
  return (
    <div className={`grid ${className}`} style={{ gridTemplateColumns: autoFormGridColumns(minItemWidth, gap, maxColumns), gap }}>
      {Children.map(children, (child) => {
        if (!isValidElement(child)) return child;
        const props = child.props as { span?: unknown; rowSpan?: unknown };
        const style = gridCellStyle(props.span, props.rowSpan);
        return style ? <div style={style}>{child}</div> : child;
      })}
    </div>
  );
}
