/**
 * A map of answers kept for the next asker, emptied whole once it holds `limit` entries: the
 * kept answers are cheap to make again, and a bound keeps a long session from growing it
 * without end.
 */
export class BoundedMap<K, V> extends Map<K, V> {
  constructor(private readonly limit: number) {
    super();
  }

  override set(key: K, value: V): this {
    if (this.size >= this.limit) this.clear();
    return super.set(key, value);
  }
}
