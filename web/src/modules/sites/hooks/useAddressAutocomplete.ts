import { useCallback, useRef, useState } from 'react';
import { type AddressSuggestion, addressSearchService } from '../services/AddressSearchService';

export interface AddressAutocomplete {
  suggestions: string[];
  isSearching: boolean;
  onSearch: (text: string) => void;
  /** Fills the address from a current suggestion; any other text does nothing. */
  onSuggestionSelected: (description: string) => void;
}

/** The address search of an address field: `setField` writes the fields of a chosen address. */
export function useAddressAutocomplete(setField: (field: string, value: unknown) => void): AddressAutocomplete {
  const [found, setFound] = useState<AddressSuggestion[]>([]);
  const [isSearching, setSearching] = useState(false);
  const latest = useRef(0);
  const current = useRef<AddressSuggestion[]>([]);

  const onSearch = useCallback((text: string) => {
    const ask = ++latest.current;
    setSearching(true);
    void addressSearchService.autocomplete(text).then((suggestions) => {
      // An answer overtaken by a later search is dropped.
      if (ask !== latest.current) return;
      current.current = suggestions;
      setFound(suggestions);
      setSearching(false);
    });
  }, []);

  const onSuggestionSelected = useCallback(
    (description: string) => {
      const chosen = current.current.find((s) => s.description === description);
      if (!chosen) return;
      current.current = [];
      setFound([]);
      const details = addressSearchService.getPlaceDetails(chosen.placeId);
      if (!details) return;
      setField('Address1', details.address1);
      setField('City', details.city);
      setField('Zip', details.zip);
      setField('Country', details.country);
      setField('Latitude', details.latitude);
      setField('Longitude', details.longitude);
    },
    [setField],
  );

  return { suggestions: found.map((s) => s.description), isSearching, onSearch, onSuggestionSelected };
}
