/** The text with its first character in lower case; an empty or absent text comes back as it is. */
export function lowerFirst<T extends string | null | undefined>(text: T): T {
  if (!text) return text;
  return (text.charAt(0).toLowerCase() + text.slice(1)) as T;
}
