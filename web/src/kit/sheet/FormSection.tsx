import { ChevronDown } from 'lucide-react';
import type { KeyboardEvent, ReactNode } from 'react';
import type { SectionAction } from './SectionAction';

interface Props {
  children?: ReactNode;
  title?: ReactNode;
  icon?: ReactNode;
  /** A daisyUI colour name for the icon and the actions' hover sweep. Default "info". */
  variant?: string;
  headerContent?: ReactNode;
  /** "center": the header content in the middle of the band; "end": before the actions. */
  headerContentAlign?: 'center' | 'end';
  actions?: SectionAction[];
  className?: string;
  contentClassName?: string;
  isCollapsible?: boolean;
  /** The caller owns the collapsed state. */
  isCollapsed?: boolean;
  onToggleCollapse?: () => void;
}

// Full class names, so the style sheet generator finds them.
const TEXT: Record<string, string> = {
  info: 'text-info',
  success: 'text-success',
  warning: 'text-warning',
  error: 'text-error',
  primary: 'text-primary',
  secondary: 'text-secondary',
  accent: 'text-accent',
  neutral: 'text-neutral',
};
const SWEEP: Record<string, string> = {
  info: 'hover:bg-info hover:text-info-content',
  success: 'hover:bg-success hover:text-success-content',
  warning: 'hover:bg-warning hover:text-warning-content',
  error: 'hover:bg-error hover:text-error-content',
  primary: 'hover:bg-primary hover:text-primary-content',
  secondary: 'hover:bg-secondary hover:text-secondary-content',
  accent: 'hover:bg-accent hover:text-accent-content',
  neutral: 'hover:bg-neutral hover:text-neutral-content',
};

const stop = (event: { stopPropagation: () => void }) => event.stopPropagation();

/**
 * A titled block of fields. Collapsible, its header is a button (click, Enter or Space calls
 * `onToggleCollapse`); clicks on header content and actions never toggle it; collapsed, the
 * content is not rendered.
 */
export function FormSection({
  children,
  title,
  icon,
  variant = 'info',
  headerContent,
  headerContentAlign = 'center',
  actions = [],
  className = '',
  contentClassName = '',
  isCollapsible = false,
  isCollapsed = false,
  onToggleCollapse,
}: Props) {
  const toggle = isCollapsible ? onToggleCollapse : undefined;
  const onKeyDown = (event: KeyboardEvent) => {
    if (!toggle || event.target !== event.currentTarget) return;
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      toggle();
    }
  };
  const centered = headerContent !== undefined && headerContentAlign === 'center';
  const left = (
    <div className="flex min-w-0 items-center gap-2">
      {icon && <span className={`h-4 w-4 shrink-0 ${TEXT[variant] ?? ''} [&>svg]:h-4 [&>svg]:w-4`}>{icon}</span>}
      {title && <h3 className="truncate text-sm font-semibold">{title}</h3>}
    </div>
  );
  const right =
    actions.length > 0 || isCollapsible || (headerContent !== undefined && !centered) ? (
      <div className="flex items-center justify-end gap-1">
        {headerContent !== undefined && !centered && <div onClick={stop}>{headerContent}</div>}
        {actions.map((action, i) => (
          <button
            key={i}
            type="button"
            className={`btn btn-ghost btn-xs transition-transform hover:scale-105 hover:shadow ${SWEEP[action.variant ?? variant] ?? ''}`}
            title={action.title}
            aria-label={action.label ? undefined : action.title}
            disabled={action.disabled === true}
            onClick={(event) => {
              event.stopPropagation();
              action.onClick();
            }}
          >
            {action.icon}
            {action.label && <span className="hidden sm:inline">{action.label}</span>}
          </button>
        ))}
        {isCollapsible && <ChevronDown className={`h-4 w-4 transition-transform ${isCollapsed ? 'rotate-180' : ''}`} aria-hidden="true" />}
      </div>
    ) : null;
  return (
    <section className={`rounded-lg border border-base-300 bg-base-100 p-4 shadow-sm ${className}`}>
      <div
        className={`mb-3 rounded-md border border-base-300 bg-base-200 px-3 py-1.5 ${
          centered ? 'grid grid-cols-[1fr_auto_1fr] items-center gap-2' : 'flex items-center justify-between gap-2'
        } ${toggle ? 'cursor-pointer select-none' : ''}`}
        role={toggle ? 'button' : undefined}
        tabIndex={toggle ? 0 : undefined}
        aria-expanded={toggle ? !isCollapsed : undefined}
        onClick={toggle}
        onKeyDown={onKeyDown}
      >
        {left}
        {centered && <div onClick={stop}>{headerContent}</div>}
        {right ?? (centered ? <div /> : null)}
      </div>
      {!isCollapsed && <div className={`flex flex-col gap-4 ${contentClassName}`}>{children}</div>}
    </section>
  );
}
