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

// A record's display text reads only the fields its description names (and its Id): the log
// sends the core those alone, and keeps the texts of the last records it described. Sending the
// whole record on each of an edit's entries cost more than the edit's rules.
const DESCRIBED_FIELDS = new Map<string, readonly string[]>();
const DESCRIPTIONS = new Map<string, string | undefined>();
const DESCRIPTIONS_KEPT = 500;

function describedFields(entity: string): readonly string[] {
  let fields = DESCRIBED_FIELDS.get(entity);
  if (!fields) {
    const description = callCore<string | null>('getSchemaDescription', entity);
    const named = typeof description === 'string' ? (description.includes('${') ? [...description.matchAll(/\$\{([A-Za-z0-9_]+)\}/g)].map((m) => m[1]!) : [description]) : [];
    fields = [...new Set([...named, 'Id'])];
    DESCRIBED_FIELDS.set(entity, fields);
  }
  return fields;
}

/** A record's display text in its store (`describeItem` over the fields it reads), if it has one. */
export function describeForLog(entity: string, item: Record<string, unknown>): string | undefined {
  try {
    const read: Record<string, unknown> = {};
    for (const field of describedFields(entity)) if (field in item) read[field] = item[field];
    const key = `${entity}\u0000${JSON.stringify(read)}`;
    if (DESCRIPTIONS.has(key)) return DESCRIPTIONS.get(key);
    const text = callCore<string>('describeItem', entity, read) || undefined;
    if (DESCRIPTIONS.size >= DESCRIPTIONS_KEPT) DESCRIPTIONS.clear();
    DESCRIPTIONS.set(key, text);
    return text;
  } catch {
    return undefined;
  }
}

let stop: (() => void) | null = null;

/** Subscribes the recorder once; answers how to unsubscribe it (a benchmark compares the bus without it). */
export function installActionLogRecorder(): () => void {
  if (stop) return stop;
  // Taken once: reading the state through getState() would hand the pending entries over at each push.
  const { push } = useActivityLogStore.getState();
  const recorder = createActionLogRecorder({
    push,
    describe: (entity, item) => describeForLog(entity, item as Record<string, unknown>),
    isSecret: isSecretField,
    warn: (text) => console.warn(text),
  });
  const unsubscribe = storeEventBus.subscribe((event) => recorder.record(event));
  const current = () => {
    unsubscribe();
    if (stop === current) stop = null;
  };
  stop = current;
  return current;
}
