/** The exported `content` of a record: its `Content` parsed as JSON when it parses, else the text itself. */
export function contentValue(content: unknown): unknown {
  if (typeof content !== 'string') return content ?? null;
  try {
    return JSON.parse(content);
  } catch {
    return content;
  }
}
