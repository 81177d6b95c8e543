// What an event's drawn view is made of, compared value by value at each refresh of the calendar.
// The core answers each build of the range with new objects, the same values for all but the few
// that changed: an entry's own fields are compared, not its identity, and only for the events drawn.

/** The inputs of an event's view: what all views share, the event's own state, then its entry's fields. */
export function eventViewInputs(shared: unknown, entry: object, ...own: unknown[]): unknown[] {
  const out: unknown[] = [shared, ...own];
  // The field names too: an optional field present in one build and absent in the next is a change.
  for (const [key, value] of Object.entries(entry)) out.push(key, value);
  return out;
}
