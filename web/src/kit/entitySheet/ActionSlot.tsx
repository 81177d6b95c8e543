import { Loader2 } from 'lucide-react';
import { type ComponentType, memo, useId } from 'react';

interface Props {
  name: string;
  icon: ComponentType<{ size?: number | string; className?: string }>;
  title: string;
  /** Why the action is locked: the tooltip in place of the title, and the button's description. */
  reason?: string;
  /** A daisyUI button class ("btn-success", "btn-ghost", ...). */
  tone: string;
  disabled?: boolean;
  loading?: boolean;
  label?: string;
  onClick: () => void;
}

/**
 * One small button of a sheet banner. The tooltip sits on a wrapper, so that it still shows
 * while the button is disabled (a disabled button receives no pointer events). Drawn from its
 * props alone: a banner renders at each change of its sheet, most of its buttons stay as they are.
 */
export const ActionSlot = memo(function ActionSlot({ name, icon: Icon, title, reason, tone, disabled = false, loading = false, label, onClick }: Props) {
  const reasonId = useId();
  return (
    <span className="inline-flex" title={reason ?? title} data-sheet-action={name} data-disabled={disabled || undefined}>
      <button
        type="button"
        className={`btn btn-sm ${tone}`}
        disabled={disabled}
        aria-label={title}
        aria-describedby={reason ? reasonId : undefined}
        onClick={onClick}
      >
        {loading ? <Loader2 size={16} className="animate-spin" /> : <Icon size={16} />}
        {label && <span className="hidden xl:inline">{label}</span>}
      </button>
      {reason && (
        <span id={reasonId} hidden>
          {reason}
        </span>
      )}
    </span>
  );
});
