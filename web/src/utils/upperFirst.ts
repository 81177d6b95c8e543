/** The text with its first character in upper case; an empty or absent text comes back as it is. */
export function upperFirst<T extends string | null | undefined>(text: T): T {
  if (!text) return text;
  return (text.charAt(0).toUpperCase() + text.slice(1)) as T;
}
