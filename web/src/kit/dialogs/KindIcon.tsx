import { CircleAlert, CircleCheck, Info, TriangleAlert } from 'lucide-react';
import type { MessageKind } from './MessageKind';

const COLOR: Record<MessageKind, string> = {
  error: 'text-error',
  warning: 'text-warning',
  info: 'text-info',
  success: 'text-success',
};

/**
 * The colour class of a message box's title: the kind's colour, but for success, whose green is
 * too light to read as text on the light theme (1.9:1 against 4.5:1); its icon stays green.
 */
export function kindTitleColor(kind: MessageKind): string {
  return kind === 'success' ? 'text-base-content' : COLOR[kind];
}

/** The icon of a message kind, in the kind's colour. */
export function KindIcon({ kind }: { kind: MessageKind }) {
  const Icon = kind === 'error' ? CircleAlert : kind === 'warning' ? TriangleAlert : kind === 'info' ? Info : CircleCheck;
  return <Icon className={`h-6 w-6 shrink-0 ${COLOR[kind]}`} aria-hidden="true" />;
}
