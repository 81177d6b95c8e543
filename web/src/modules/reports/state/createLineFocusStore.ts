import { createStore } from '../../../utils/createStore';
import type { WindowPlatform } from '../../windows/state/WindowPlatform';
import type { LineFocusRequest } from './LineFocusRequest';

export const LINE_FOCUS_CHANNEL = 'vorlane2-line-focus';

export interface LineFocusState {
  request: LineFocusRequest | null;
  requestFocus(request: Omit<LineFocusRequest, 'tick'>): void;
  clear(): void;
}

function toRequest(value: unknown): LineFocusRequest | null {
  if (typeof value !== 'object' || value === null) return null;
  const v = value as Record<string, unknown>;
  if (typeof v.entityType !== 'string' || typeof v.entityId !== 'string' || typeof v.lineId !== 'string' || typeof v.tick !== 'number') return null;
  return { entityType: v.entityType, entityId: v.entityId, lineId: v.lineId, tick: v.tick };
}

/** The line-focus requests of a window, mirrored to every window and never stored. */
export function createLineFocusStore(platform: WindowPlatform, now: () => number = Date.now) {
  const channel = platform.channel(LINE_FOCUS_CHANNEL);
  const store = createStore<LineFocusState>((s) => ({
    request: null,
    requestFocus(request) {
      const stamped = { ...request, tick: now() };
      s.setState({ request: stamped });
      channel.post({ type: 'focus-line', request: stamped });
    },
    clear() {
      s.setState({ request: null });
      channel.post({ type: 'clear' });
    },
  }));
  channel.listen((data) => {
    if (typeof data !== 'object' || data === null) return;
    const message = data as { type?: unknown; request?: unknown };
    if (message.type === 'clear') store.setState({ request: null });
    else if (message.type === 'focus-line') {
      const request = toRequest(message.request);
      if (request) store.setState({ request });
    }
  });
  return store;
}
