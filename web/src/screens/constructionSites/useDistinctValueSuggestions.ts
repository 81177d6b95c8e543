import { useMemo, useRef, useState } from 'react';
import { filterSuggestionsFetcher } from '../../modules/tables/server/filterSuggestionsFetcher';

/**
 * The values of a construction-site text field already used on other sites, as suggestions
 * of that field: each search asks the server for the distinct values matching the typed text;
 * an answer that comes after a newer search is dropped.
 */
export function useDistinctValueSuggestions(field: string): { suggestions: string[]; search: (text: string) => void } {
  const fetchValues = useMemo(() => filterSuggestionsFetcher('constructionSite'), []);
  const [suggestions, setSuggestions] = useState<string[]>([]);
  const latest = useRef(0);
  const search = (text: string) => {
    const ticket = ++latest.current;
    void fetchValues(field, text).then((values) => {
      if (ticket === latest.current) setSuggestions(values);
    });
  };
  return { suggestions, search };
}
