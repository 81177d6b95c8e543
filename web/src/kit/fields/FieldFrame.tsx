import type { CSSProperties, ReactNode } from 'react';
import '../kit.css';

interface Props {
  field?: string;
  label?: string;
  error?: string;
  isModified?: boolean;
  tooltip?: string;
  span?: number;
  /** The field fills the height of its grid cell (multi-line controls spanning rows). */
  fill?: boolean;
  className?: string;
  style?: CSSProperties;
  children?: ReactNode;
}

/**
 * The block every bound field is drawn in: `data-field`, the lock reason as tooltip, the
 * "field-error" / "field-modified" classes, the grid span, the error tooltip of the inner
 * block, and the floating label cutting the input's top border.
 */
export function FieldFrame({ field, label, error, isModified, tooltip, span, fill, className = '', style, children }: Props) {
  const mark = error ? 'field-error' : isModified ? 'field-modified' : '';
  return (
    <div
      data-field={field}
      title={tooltip}
      className={`relative ${mark} ${fill ? 'h-full' : ''} ${className}`}
      style={span && span > 1 ? { gridColumn: `span ${span} / span ${span}`, ...style } : style}
    >
      <div className={`relative w-full ${fill ? 'h-full' : ''} ${error ? 'tooltip tooltip-error tooltip-bottom' : ''}`} data-tip={error}>
        {label && <span className="field-floating-label">{label}</span>}
        {children}
      </div>
    </div>
  );
}
