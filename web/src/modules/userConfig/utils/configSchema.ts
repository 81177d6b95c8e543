// Small checks for the values the user configuration stores as JSON text. A check answers the
// value it accepts, with the defaults of missing object fields filled in, or `undefined` when
// the value does not fit; a stored value that does not fit is never used.

export type Check<T> = (raw: unknown) => T | undefined;

type Field<T> = { check: Check<T>; fallback?: () => T };

const isPlainObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

export const configSchema = {
  text: ((raw) => (typeof raw === 'string' ? raw : undefined)) as Check<string>,
  boolean: ((raw) => (typeof raw === 'boolean' ? raw : undefined)) as Check<boolean>,
  number: ((raw) => (typeof raw === 'number' && Number.isFinite(raw) ? raw : undefined)) as Check<number>,
  integer(min: number): Check<number> {
    return (raw) => (typeof raw === 'number' && Number.isInteger(raw) && raw >= min ? raw : undefined);
  },
  oneOf<T extends string>(values: readonly T[]): Check<T> {
    return (raw) => (typeof raw === 'string' && (values as readonly string[]).includes(raw) ? (raw as T) : undefined);
  },
  nullable<T>(check: Check<T>): Check<T | null> {
    return (raw) => (raw === null ? null : check(raw));
  },
  arrayOf<T>(item: Check<T>, bounds: { min?: number; max?: number } = {}): Check<T[]> {
    return (raw) => {
      if (!Array.isArray(raw)) return undefined;
      if (raw.length < (bounds.min ?? 0) || raw.length > (bounds.max ?? Infinity)) return undefined;
      const out: T[] = [];
      for (const element of raw) {
        const checked = item(element);
        if (checked === undefined) return undefined;
        out.push(checked);
      }
      return out;
    };
  },
  recordOf<T>(item: Check<T>): Check<Record<string, T>> {
    return (raw) => {
      if (!isPlainObject(raw)) return undefined;
      const out: Record<string, T> = {};
      for (const [key, element] of Object.entries(raw)) {
        const checked = item(element);
        if (checked === undefined) return undefined;
        out[key] = checked;
      }
      return out;
    };
  },
  /** A field that may be absent: its fallback is used then. Without fallback it is required. */
  field<T>(check: Check<T>, fallback?: () => T): Field<T> {
    return { check, fallback };
  },
  /** An object of the listed fields (others are dropped). */
  object<T extends object>(fields: { [K in keyof T]: Field<T[K]> }): Check<T> {
    return (raw) => {
      if (!isPlainObject(raw)) return undefined;
      const out = {} as T;
      for (const key of Object.keys(fields) as (keyof T & string)[]) {
        const { check, fallback } = fields[key];
        const present = raw[key];
        if (present === undefined) {
          if (!fallback) return undefined;
          out[key] = fallback();
          continue;
        }
        const checked = check(present);
        if (checked === undefined) return undefined;
        out[key] = checked;
      }
      return out;
    };
  },
};
