import { Check, RefreshCw } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';

export interface RefreshButtonProps {
  onRefresh: () => void;
  isRefreshing?: boolean;
  title?: string;
  className?: string;
}

type RefreshState = 'idle' | 'loading' | 'done';
const DONE_MS = 700;

// Made once: an element kept from render to render is not drawn again (lucide builds every
// icon's SVG anew at each render, and a list's toolbar renders several times as it opens).
const DONE_ICON = <Check size={14} className="animate-pulse text-success" />;
const SPINNING_ICON = <RefreshCw size={14} className="animate-spin text-primary" />;
const IDLE_ICON = <RefreshCw size={14} />;

/** A refresh button that spins while loading and shows a check for a moment once it ends. */
export function RefreshButton({ onRefresh, isRefreshing = false, title, className = 'btn-ghost' }: RefreshButtonProps) {
  const [state, setState] = useState<RefreshState>(isRefreshing ? 'loading' : 'idle');
  const wasLoading = useRef(isRefreshing);
  useEffect(() => {
    if (isRefreshing) {
      wasLoading.current = true;
      setState('loading');
      return undefined;
    }
    if (!wasLoading.current) return undefined;
    wasLoading.current = false;
    setState('done');
    const timer = setTimeout(() => setState('idle'), DONE_MS);
    return () => clearTimeout(timer);
  }, [isRefreshing]);
  const loading = state === 'loading';
  return (
    <button
      type="button"
      className={`btn btn-sm ${className}`}
      title={title}
      aria-label={title}
      aria-busy={loading || undefined}
      data-refresh-state={state}
      disabled={loading}
      onClick={(event) => {
        // A pointer click leaves no focus behind; a key press keeps it on the button.
        if (event.detail > 0) event.currentTarget.blur();
        if (!loading) onRefresh();
      }}
    >
      {state === 'done' ? DONE_ICON : loading ? SPINNING_ICON : IDLE_ICON}
    </button>
  );
}
