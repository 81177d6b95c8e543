// Wires the action log's recorder to the store event bus, once per window.
import { storeEventBus } from '../../../data/events/storeEventBus';
import { PARAMETER_SETTINGS } from '../../../generated/parameters';
import { createActionLogRecorder } from './actionLogRecorder';
import { useActivityLogStore } from './useActivityLogStore';
import * as coreOps from '../../../core/ops.generated';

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
// sends the core those alone, and keeps per store the text of the last records it described
// with the values it read, asked again only when one of them changed. Sending the whole record
// on each of an edit's entries cost more than the edit's rules.
const DESCRIBED_FIELDS = new Map<string, readonly string[]>();
interface Described {
  values: unknown[];
  text: string | undefined;
}
const DESCRIPTIONS = new Map<string, Map<unknown, Described>>();
const DESCRIPTIONS_KEPT = 500;
let described = 0;

function describedFields(entity: string): readonly string[] {
  let fields = DESCRIBED_FIELDS.get(entity);
  if (!fields) {
    const description = coreOps.getSchemaDescription(entity);
    const named = typeof description === 'string' ? (description.includes('${') ? [...description.matchAll(/\$\{([A-Za-z0-9_]+)\}/g)].map((m) => m[1]!) : [description]) : [];
    fields = [...new Set([...named, 'Id'])];
    DESCRIBED_FIELDS.set(entity, fields);
  }
  return fields;
}

// A field absent from the record reads as a hole, told apart from a field set to undefined.
const ABSENT = Symbol('absent');

/** A record's display text in its store (`describeItem` over the fields it reads), if it has one. */
export function describeForLog(entity: string, item: Record<string, unknown>): string | undefined {
  try {
    const fields = describedFields(entity);
    const values = fields.map((field) => (field in item ? item[field] : ABSENT));
    let byId = DESCRIPTIONS.get(entity);
    const known = byId?.get(item.Id);
    if (known && known.values.every((v, i) => Object.is(v, values[i]))) return known.text;
    const read: Record<string, unknown> = {};
    fields.forEach((field, i) => {
      if (values[i] !== ABSENT) read[field] = values[i];
    });
    const text = coreOps.describeItem(entity, read) || undefined;
    if (described >= DESCRIPTIONS_KEPT) {
      DESCRIPTIONS.clear();
      described = 0;
      byId = undefined;
    }
    if (!byId) DESCRIPTIONS.set(entity, (byId = new Map()));
    if (!byId.has(item.Id)) described += 1;
    byId.set(item.Id, { values, text });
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
