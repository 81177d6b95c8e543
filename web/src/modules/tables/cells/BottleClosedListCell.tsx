import i18next from 'i18next';

/** A bottle's one-letter code by its text in the bottle sheet's tables. */
export function BottleClosedListCell({ code, keys }: { code: unknown; keys: Readonly<Record<string, string>> }) {
  const text = code === null || code === undefined ? '' : String(code);
  if (text === '') return null;
  const key = keys[text];
  return <>{key ? i18next.t(`bottleSheet:${key}`) : text}</>;
}
