// Wires the action log's recorder to the store event bus, once per window.
import { callCore } from '../../../core/callCore';
import { storeEventBus } from '../../../data/events/storeEventBus';
import { PARAMETER_SETTINGS } from '../../../generated/parameters';
import { createActionLogRecorder } from './actionLogRecorder';
import { useActivityLogStore } from './useActivityLogStore';

const MASKED_PARAMETERS: ReadonlySet<string> = new Set(PARAMETER_SETTINGS.filter((s) => s.masked).map((s) => s.key));

/**
 * Whether a change's values are secrets: the value of a masked parameter, an accounting
 * password. The log keeps its entries in memory and mirrors them to the other windows.
 */
export function isSecretField(entity: string, field: string, item: unknown): boolean {
  if (field === 'BatigestPassword') return true;
  if (entity !== 'parameter' || field !== 'Value' || !item || typeof item !== 'object') return false;
  const name = (item as { Name?: unknown }).Name;
  return typeof name === 'string' && MASKED_PARAMETERS.has(name);
}

let stop: (() => void) | null = null;

export function installActionLogRecorder(): void {
  if (stop) return;
  const recorder = createActionLogRecorder({
    push: (entry) => useActivityLogStore.getState().push(entry),
    describe: (entity, item) => {
      try {
        return callCore<string>('describeItem', entity, item) || undefined;
      } catch {
        return undefined;
      }
    },
    isSecret: isSecretField,
    warn: (text) => console.warn(text),
  });
  stop = storeEventBus.subscribe((event) => recorder.record(event));
}
