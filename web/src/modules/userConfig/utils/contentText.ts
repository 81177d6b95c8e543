/** The stored `Content` of an imported value: a text as it is, anything else as its JSON text. */
export function contentText(content: unknown): string {
  return typeof content === 'string' ? content : JSON.stringify(content);
}
