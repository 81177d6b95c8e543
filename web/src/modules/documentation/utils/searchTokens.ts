import { foldSearchText } from './foldSearchText';

/** The folded words of a query; words that fold to nothing are dropped. */
export function searchTokens(query: string): string[] {
  return query
    .split(/\s+/)
    .map(foldSearchText)
    .filter((token) => token !== '');
}

/** Whether every token is found in the folded text (a token may span two words). */
export function matchesAllTokens(folded: string, tokens: readonly string[]): boolean {
  return tokens.every((token) => folded.includes(token));
}
