// The value list of a select-like filter in the builder: the kit's drop-down list over the
// field's options, or, when a registered store holds its values, over that store's records
// through the entity autocomplete (a first page preloaded, then searched and paged on the
// server as the user types and scrolls).
import { useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useEntityAutocomplete } from '../../../kit/hooks/useEntityAutocomplete';
import { DropdownList } from '../../../kit/options/DropdownList';
import type { DropdownOption } from '../../../kit/options/DropdownOption';
import type { EntityRecord } from '../../../core/coreTypes';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { clientDisplayName } from '../../../kit/search/clientDisplayName';
import { isStoreBacked } from '../utils/isStoreBacked';
import type { FilterOption } from '../../tables/filters/FilterSpec';
import type { FilterSpec } from '../../tables/filters/FilterSpec';
import { filterContent } from '../../tables/filters/filterContent';

/** Records offered before the user types. */
export const PRELOADED_CHOICES = 200;

type Choice = FilterOption['value'];

export interface FilterChoiceListProps {
  spec: FilterSpec;
  header: string;
  multiSelect: boolean;
  selectedValue?: unknown;
  selectedValues: readonly Choice[];
  onSelect: (value: Choice) => void;
  onToggle: (value: Choice) => void;
  onSelectAll: () => void;
  onDeselectAll: () => void;
  onConfirm: () => void;
  onRequestClose: () => void;
  /** The store's records loaded so far, as options (select-all takes them). */
  onChoicesLoaded: (choices: FilterOption[]) => void;
}

interface ListProps extends FilterChoiceListProps {
  options: readonly DropdownOption[];
  searchQuery: string;
  onSearchChange: (text: string) => void;
  isLoading: boolean;
  isLoadingMore?: boolean;
  searchLoading?: boolean;
  resultsPending?: boolean;
  onScroll?: (event: React.UIEvent<HTMLDivElement>) => void;
}

function ChoiceList(props: ListProps) {
  const { t } = useTranslation('genericTable');
  // The list speaks text; the field's own value goes back (a boolean option stays a boolean).
  const back = (text: DropdownOption['value']): Choice => props.spec.options?.find((o) => String(o.value) === String(text))?.value ?? String(text);
  const selectedValue = props.selectedValue === null || props.selectedValue === undefined ? undefined : String(props.selectedValue);
  return (
    <div data-filter-step="value" data-filter-choices={props.spec.storeName ?? ''} className="flex flex-col p-1" style={props.multiSelect ? { minWidth: 220, maxWidth: 320 } : undefined}>
      <DropdownList
        header={props.header}
        listLabel={filterContent.specLabel(props.spec)}
        options={props.options}
        searchQuery={props.searchQuery}
        onSearchChange={props.onSearchChange}
        searchPlaceholder={t('filter.searchPlaceholder')}
        inputSize="xs"
        searchLoading={props.searchLoading}
        resultsPending={props.resultsPending}
        selectedValue={props.multiSelect ? undefined : selectedValue}
        onSelect={props.multiSelect ? undefined : (v) => props.onSelect(back(v))}
        multiSelect={props.multiSelect}
        selectedValues={props.selectedValues.map(String)}
        onToggle={(v) => props.onToggle(back(v))}
        onSelectAll={props.onSelectAll}
        onDeselectAll={props.onDeselectAll}
        onConfirm={props.multiSelect ? props.onConfirm : undefined}
        confirmLabel={t('filter.apply')}
        onRequestClose={props.onRequestClose}
        onScroll={props.onScroll}
        isLoading={props.isLoading}
        isLoadingMore={props.isLoadingMore}
        emptyMessage={t('filter.noResult')}
        loadingMessage={t('filter.loading')}
      />
    </div>
  );
}

function OptionChoices(props: FilterChoiceListProps) {
  const [search, setSearch] = useState('');
  const options = useMemo(() => {
    const text = search.trim().toLowerCase();
    return (props.spec.options ?? [])
      .map((o) => ({ value: String(o.value), label: filterContent.optionLabel(o) }))
      .filter((o) => text === '' || o.label.toLowerCase().includes(text));
  }, [props.spec.options, search]);
  return <ChoiceList {...props} options={options} searchQuery={search} onSearchChange={setSearch} isLoading={false} />;
}

/**
 * Clients, and the client-at-site links, are offered by the client display name (their person
 * records loaded with them) and searched by reference and names, as the client selects do.
 */
export const CLIENT_CHOICES: Record<string, { relations: string[]; searchFields: string[]; label: (record: EntityRecord) => string }> = {
  client: {
    relations: ['legalEntity', 'physicalEntity'],
    searchFields: ['Reference', 'legalEntity.Name', 'physicalEntity.LastName', 'physicalEntity.FirstName'],
    label: (record) => clientDisplayName(record),
  },
  siteClient: {
    relations: ['client', 'client.legalEntity', 'client.physicalEntity'],
    searchFields: ['client.Reference', 'client.legalEntity.Name', 'client.physicalEntity.LastName', 'client.physicalEntity.FirstName'],
    label: (record) => clientDisplayName(typeof record.ClientId === 'string' ? getStoreByName('client')?.getById(record.ClientId) : null),
  },
};

function StoreChoices(props: FilterChoiceListProps) {
  const storeName = props.spec.storeName!;
  const clients = CLIENT_CHOICES[storeName];
  const auto = useEntityAutocomplete({ storeName, maxPreloadItems: PRELOADED_CHOICES, relations: clients?.relations, searchFields: clients?.searchFields });
  const labelOf = clients ? clients.label : auto.getItemLabel;
  const listed = auto.displayItems.map((r) => ({ value: String(r.Id), label: labelOf(r) }));
  // The autocomplete hands a new array on each render: the options change only with their content.
  const key = listed.map((o) => `${o.value}\u0001${o.label}`).join('\u0002');
  const options = useMemo(() => listed, [key]); // eslint-disable-line react-hooks/exhaustive-deps
  const { onChoicesLoaded } = props;
  useEffect(() => onChoicesLoaded(options), [options, onChoicesLoaded]);
  return (
    <ChoiceList
      {...props}
      options={options}
      searchQuery={auto.searchQuery}
      onSearchChange={auto.handleSearchChange}
      // The first records are on their way: the list says so until they come or the query fails.
      isLoading={options.length === 0 && (auto.isPreloading || auto.isSearching)}
      searchLoading={auto.isSearching}
      resultsPending={auto.isResultsPending}
      isLoadingMore={auto.isLoadingMore}
      onScroll={auto.handleListScroll}
    />
  );
}

export function FilterChoiceList(props: FilterChoiceListProps) {
  if (isStoreBacked(props.spec)) return <StoreChoices {...props} />;
  return <OptionChoices {...props} />;
}
