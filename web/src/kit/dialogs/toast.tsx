// Short outcome messages that come and go at the window's bottom right without stopping the
// work ("Export terminé…"): no backdrop, no focus taken, no button to press. Callable from any
// code; the stack lives in one root of its own, mounted at the first toast.
import { X } from 'lucide-react';
import { useEffect, useRef, useSyncExternalStore } from 'react';
import { controlsText } from './controlsText';
import { KindIcon, kindTitleColor } from './KindIcon';
import type { MessageKind } from './MessageKind';
import { mountDetachedRoot } from './mountDetachedRoot';

interface Entry {
  id: number;
  kind: MessageKind;
  title: string;
  message: string;
}

/** How long a toast stays, the pointer not on it: long enough to read two lines. */
const SHOWN_MS = 6000;

let entries: readonly Entry[] = [];
let nextId = 1;
const HOST_CLASS = 'vorlane-toasts';
const listeners = new Set<() => void>();

function publish(next: readonly Entry[]): void {
  entries = next;
  for (const listener of listeners) listener();
}
function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
const dismiss = (id: number) => publish(entries.filter((e) => e.id !== id));

function ToastItem({ entry }: { entry: Entry }) {
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  // An error stays until closed: it may need reading twice, or telling someone.
  const arm = () => {
    clearTimeout(timer.current);
    if (entry.kind !== 'error') timer.current = setTimeout(() => dismiss(entry.id), SHOWN_MS);
  };
  useEffect(() => {
    arm();
    return () => clearTimeout(timer.current);
    // One timer per toast, armed again when the pointer leaves it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return (
    <div
      className="flex w-[22rem] max-w-[calc(100vw-2rem)] items-start gap-3 rounded-lg border border-base-300 bg-base-100 p-3 shadow-xl"
      role={entry.kind === 'error' ? 'alert' : 'status'}
      data-toast={entry.kind}
      onMouseEnter={() => clearTimeout(timer.current)}
      onMouseLeave={arm}
    >
      <KindIcon kind={entry.kind} />
      <div className="min-w-0 flex-1">
        <div className={`text-sm font-bold ${kindTitleColor(entry.kind)}`}>{entry.title}</div>
        <p className="mt-1 whitespace-pre-line break-words text-sm" data-toast-message="">
          {entry.message}
        </p>
      </div>
      <button type="button" className="btn btn-ghost btn-xs btn-square" aria-label={controlsText('notify.close')} title={controlsText('notify.close')} onClick={() => dismiss(entry.id)}>
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}

function ToastStack() {
  const shown = useSyncExternalStore(subscribe, () => entries);
  if (shown.length === 0) return null;
  return (
    <div className="fixed bottom-4 right-4 z-[70] flex flex-col items-end gap-2" aria-live="polite" data-toasts="">
      {shown.map((entry) => (
        <ToastItem key={entry.id} entry={entry} />
      ))}
    </div>
  );
}

function show(kind: MessageKind, message: string, title?: string): void {
  // Mounted again when the page's body was replaced (a new document under the tests).
  if (!document.body.querySelector(`:scope > .${HOST_CLASS}`)) {
    entries = [];
    mountDetachedRoot(() => <ToastStack />, HOST_CLASS);
  }
  publish([...entries, { id: nextId++, kind, title: title ?? controlsText(`notify.${kind}`), message }]);
}

/**
 * The toast service: `success`, `info`, `warning` and `error` each show a toast (default
 * titles those of the message boxes) that goes by itself after a few seconds, or at its close
 * mark; the pointer resting on it keeps it. An error toast goes at its close mark only.
 */
export const toast = {
  success: (message: string, title?: string) => show('success', message, title),
  info: (message: string, title?: string) => show('info', message, title),
  warning: (message: string, title?: string) => show('warning', message, title),
  error: (message: string, title?: string) => show('error', message, title),
};
