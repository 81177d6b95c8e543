// The state of one filter builder: a filter composed in steps (field, operator, value) or an
// active one edited in place, and the text suggestions of a text field.
import i18next from 'i18next';
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { EntityRecord } from '../../../core/coreTypes';
import type { ActiveFilter } from '../../tables/filters/ActiveFilter';
import { FILTER_OPERATORS, type FilterOperator } from '../../tables/filters/FILTER_OPERATORS';
import { FILTER_TYPES } from '../../tables/filters/FILTER_TYPES';
import type { FilterOption, FilterSpec } from '../../tables/filters/FilterSpec';
import { isStoreBacked } from '../utils/isStoreBacked';
import { dayOf } from '../utils/dayOf';
import { localMidnight } from '../utils/localMidnight';
import { optionText } from '../utils/filterValueText';

export type FilterStep = 'field' | 'operator' | 'value';
type Choice = string | number | boolean;

/** A page of this many suggestions means another may follow. */
const SUGGESTION_PAGE = 15;
const DEBOUNCE_MS = 300;

export interface UseFilterBuilderArgs {
  filterSpecs: readonly FilterSpec[];
  activeFilters: readonly ActiveFilter[];
  onFilterChange: (filters: ActiveFilter[]) => void;
  data?: readonly EntityRecord[];
}

const t = (key: string) => i18next.t(`genericTable:filter.${key}`);

function localSuggestions(data: readonly EntityRecord[] | undefined, fieldName: string, text: string): string[] {
  if (!data) return [];
  const needle = text.toLowerCase();
  const seen = new Set<string>();
  for (const row of data) {
    const raw = (row as Record<string, unknown>)[fieldName];
    if (raw === null || raw === undefined || raw === '') continue;
    const value = String(raw);
    if (value.toLowerCase().includes(needle)) seen.add(value);
  }
  return [...seen];
}

export function useFilterBuilder({ activeFilters, onFilterChange, data }: UseFilterBuilderArgs) {
  const [isOpen, setIsOpen] = useState(false);
  const [currentStep, setCurrentStep] = useState<FilterStep>('field');
  const [selectedSpec, setSelectedSpec] = useState<FilterSpec | null>(null);
  const [selectedOperator, setSelectedOperator] = useState<FilterOperator>(FILTER_OPERATORS.EQUALS);
  const [inputValue, setInputValue] = useState('');
  const [debounced, setDebounced] = useState('');
  const [suggestions, setSuggestions] = useState<string[]>([]);
  const [suggestionPage, setSuggestionPage] = useState(1);
  const [hasMoreSuggestions, setHasMoreSuggestions] = useState(false);
  const [isLoadingSuggestions, setIsLoadingSuggestions] = useState(false);
  const [multiSelectValues, setMultiSelectValues] = useState<Choice[]>([]);
  const [dynamicOptions, setDynamicOptions] = useState<FilterOption[]>([]);
  const [dateDraft, setDateDraft] = useState('');
  const [minDateValue, setMinDateValue] = useState('');
  const [maxDateValue, setMaxDateValue] = useState('');
  const [editingFilterId, setEditingFilterId] = useState<string | null>(null);

  const resetFilter = useCallback(() => {
    setSelectedSpec(null);
    setSelectedOperator(FILTER_OPERATORS.EQUALS);
    setCurrentStep('field');
    setInputValue('');
    setSuggestions([]);
    setMultiSelectValues([]);
    setDynamicOptions([]);
    setDateDraft('');
    setMinDateValue('');
    setMaxDateValue('');
    setEditingFilterId(null);
    setIsOpen(false);
  }, []);

  const commit = useCallback(
    (given: Omit<ActiveFilter, 'id'>) => {
      // Choices that came from a store go with the filter, so that its chip can show their labels.
      const filter = isStoreBacked(given.spec) && dynamicOptions.length > 0 ? { ...given, spec: { ...given.spec, options: dynamicOptions } } : given;
      if (editingFilterId !== null && activeFilters.some((f) => f.id === editingFilterId)) {
        onFilterChange(activeFilters.map((f) => (f.id === editingFilterId ? { ...filter, id: editingFilterId } : f)));
      } else {
        onFilterChange([...activeFilters, { ...filter, id: crypto.randomUUID() }]);
      }
      resetFilter();
    },
    [activeFilters, dynamicOptions, editingFilterId, onFilterChange, resetFilter],
  );

  const selectSpec = useCallback(
    (spec: FilterSpec) => {
      setInputValue('');
      setSuggestions([]);
      setDateDraft('');
      setMinDateValue('');
      setMaxDateValue('');
      setMultiSelectValues([]);
      setDynamicOptions([]);
      if (spec.isLocalFilter) {
        onFilterChange([...activeFilters, { id: crypto.randomUUID(), spec, value: true }]);
        resetFilter();
        return;
      }
      setSelectedSpec(spec);
      setIsOpen(true);
      if (spec.type === FILTER_TYPES.NUMBER || spec.type === FILTER_TYPES.DATE) {
        setSelectedOperator(spec.defaultOperator ?? FILTER_OPERATORS.EQUALS);
        setCurrentStep('operator');
      } else {
        setCurrentStep('value');
      }
    },
    [activeFilters, onFilterChange, resetFilter],
  );

  const selectOperator = useCallback(
    (operator: FilterOperator) => {
      if (!selectedSpec) return;
      setSelectedOperator(operator);
      if (operator === FILTER_OPERATORS.IS_NULL) {
        commit({ spec: selectedSpec, operator, value: null });
        return;
      }
      setCurrentStep('value');
    },
    [commit, selectedSpec],
  );

  const handleValueChange = useCallback((text: string) => setInputValue(text), []);

  /** Adds the value typed or chosen for the selected field; false when there is nothing to add. */
  const addOrUpdateFilter = useCallback(
    (chosen?: unknown): boolean => {
      const spec = selectedSpec;
      if (!spec) return false;
      switch (spec.type) {
        case FILTER_TYPES.TEXT: {
          const text = chosen === undefined ? inputValue : String(chosen);
          if (text === '') return false;
          commit({ spec, operator: FILTER_OPERATORS.CONTAINS, value: text });
          return true;
        }
        case FILTER_TYPES.NUMBER: {
          if (inputValue.trim() === '') return false;
          const number = Number(inputValue.trim().replace(',', '.'));
          if (!Number.isFinite(number)) return false;
          commit({ spec, operator: selectedOperator, value: number });
          return true;
        }
        case FILTER_TYPES.SELECT:
        case FILTER_TYPES.PREDEFINED:
        case FILTER_TYPES.BOOLEAN:
          if (chosen === undefined) return false;
          commit({ spec, value: chosen });
          return true;
        case FILTER_TYPES.MULTISELECT:
          if (multiSelectValues.length === 0) {
            if (editingFilterId !== null) onFilterChange(activeFilters.filter((f) => f.id !== editingFilterId));
            resetFilter();
            return false;
          }
          commit({ spec, value: [...multiSelectValues] });
          return true;
        case FILTER_TYPES.DATE: {
          if (selectedOperator === FILTER_OPERATORS.PERIOD) {
            if (!minDateValue && !maxDateValue) return false;
            commit({
              spec,
              operator: FILTER_OPERATORS.PERIOD,
              value: null,
              ...(minDateValue ? { minValue: localMidnight(minDateValue) } : {}),
              ...(maxDateValue ? { maxValue: localMidnight(maxDateValue) } : {}),
            });
            return true;
          }
          const day = localMidnight(dateDraft);
          if (!day) return false;
          commit({ spec, operator: selectedOperator, value: day });
          return true;
        }
        default:
          return false;
      }
    },
    [activeFilters, commit, dateDraft, editingFilterId, inputValue, maxDateValue, minDateValue, multiSelectValues, onFilterChange, resetFilter, selectedOperator, selectedSpec],
  );

  const editFilter = useCallback((filter: ActiveFilter) => {
    const operator = filter.operator ?? FILTER_OPERATORS.EQUALS;
    setEditingFilterId(filter.id);
    setSelectedSpec(filter.spec);
    setDynamicOptions([]);
    setSelectedOperator(operator);
    setSuggestions([]);
    setIsOpen(true);
    if (operator === FILTER_OPERATORS.IS_NULL) {
      setCurrentStep('operator');
      return;
    }
    const { spec } = filter;
    setInputValue('');
    if (spec.type === FILTER_TYPES.DATE && (filter.operator === FILTER_OPERATORS.PERIOD || (!filter.operator && filter.minValue))) {
      setSelectedOperator(FILTER_OPERATORS.PERIOD);
      setMinDateValue(dayOf(filter.minValue));
      setMaxDateValue(dayOf(filter.maxValue));
    } else if (spec.type === FILTER_TYPES.DATE) {
      setDateDraft(dayOf(filter.value as Date | string | null));
    } else if (spec.type === FILTER_TYPES.BOOLEAN) {
      setInputValue(filter.value === true ? t('yes') : filter.value === false ? t('no') : '');
    } else if (spec.type === FILTER_TYPES.MULTISELECT) {
      setMultiSelectValues(Array.isArray(filter.value) ? (filter.value as Choice[]) : []);
    } else if (spec.type === FILTER_TYPES.SELECT || spec.type === FILTER_TYPES.PREDEFINED) {
      setInputValue(optionText(filter, filter.value));
    } else {
      setInputValue(filter.value === null || filter.value === undefined ? '' : String(filter.value));
    }
    setCurrentStep('value');
  }, []);

  const removeFilter = useCallback(
    (id: string) => {
      onFilterChange(activeFilters.filter((f) => f.id !== id));
      if (id === editingFilterId) resetFilter();
    },
    [activeFilters, editingFilterId, onFilterChange, resetFilter],
  );

  const resetAllFilters = useCallback(() => {
    onFilterChange([]);
    resetFilter();
  }, [onFilterChange, resetFilter]);

  /** Back to the field list with the filter being composed or edited kept. */
  const backToField = useCallback(() => {
    setCurrentStep('field');
    setIsOpen(true);
  }, []);
  const backToOperator = useCallback(() => {
    setCurrentStep('operator');
    setIsOpen(true);
  }, []);

  const handleDateChange = useCallback((which: 'single' | 'start' | 'end', day: string) => {
    if (which === 'single') setDateDraft(day);
    else if (which === 'start') setMinDateValue(day);
    else setMaxDateValue(day);
  }, []);
  const validateDate = useCallback(() => localMidnight(dateDraft) !== null, [dateDraft]);
  const validateDateRange = useCallback(() => minDateValue !== '' || maxDateValue !== '', [minDateValue, maxDateValue]);

  const toggleMultiSelectValue = useCallback((value: Choice) => {
    setMultiSelectValues((values) => (values.some((v) => String(v) === String(value)) ? values.filter((v) => String(v) !== String(value)) : [...values, value]));
  }, []);
  // Every loaded store choice, or every option when none are loaded.
  const selectAllMultiSelect = useCallback(
    () => setMultiSelectValues((dynamicOptions.length > 0 ? dynamicOptions : (selectedSpec?.options ?? [])).map((o) => o.value)),
    [dynamicOptions, selectedSpec],
  );
  const selectNoneMultiSelect = useCallback(() => setMultiSelectValues([]), []);

  const getPlaceholder = useCallback((): string => {
    const editing = editingFilterId !== null;
    if (!selectedSpec || currentStep === 'field') return t(editing ? 'editFilterPlaceholder' : 'addFilterPlaceholder');
    if (currentStep === 'operator') return t(editing ? 'editOperatorPlaceholder' : 'chooseOperatorPlaceholder');
    if (currentStep === 'value') {
      if (selectedSpec.type === FILTER_TYPES.DATE && selectedOperator === FILTER_OPERATORS.PERIOD) return t('selectPeriod');
      return selectedSpec.placeholder ?? t(editing ? 'editValuePlaceholder' : 'enterValue');
    }
    return t('filterRows');
  }, [currentStep, editingFilterId, selectedOperator, selectedSpec]);

  // Suggestions follow the typed text once it has rested.
  useEffect(() => {
    const timer = setTimeout(() => setDebounced(inputValue), DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [inputValue]);

  const loadSuggestions = useCallback(
    async (text: string, page: number): Promise<string[] | null> => {
      if (!selectedSpec) return null;
      if (selectedSpec.getSuggestions) {
        try {
          return await selectedSpec.getSuggestions(selectedSpec.fieldName, text, page);
        } catch (error) {
          console.error('Error fetching suggestions:', error);
          return [];
        }
      }
      try {
        return page === 1 ? localSuggestions(data, selectedSpec.fieldName, text) : [];
      } catch (error) {
        console.error('Error generating suggestions:', error);
        return null;
      }
    },
    [data, selectedSpec],
  );

  const isTextValueStep = selectedSpec?.type === FILTER_TYPES.TEXT && currentStep === 'value';
  useEffect(() => {
    if (!isTextValueStep || debounced.trim() === '') {
      setSuggestions([]);
      setHasMoreSuggestions(false);
      return;
    }
    let live = true;
    setIsLoadingSuggestions(true);
    void loadSuggestions(debounced, 1).then((page) => {
      if (!live) return;
      setIsLoadingSuggestions(false);
      setSuggestions(page ?? []);
      setSuggestionPage(1);
      setHasMoreSuggestions((page?.length ?? 0) >= SUGGESTION_PAGE);
    });
    return () => {
      live = false;
    };
  }, [debounced, isTextValueStep, loadSuggestions]);

  const handleSuggestionsScroll = useCallback(
    (element: HTMLElement) => {
      if (!hasMoreSuggestions || isLoadingSuggestions) return;
      if (element.scrollHeight - element.scrollTop - element.clientHeight > 40) return;
      const next = suggestionPage + 1;
      setIsLoadingSuggestions(true);
      void loadSuggestions(debounced, next).then((page) => {
        setIsLoadingSuggestions(false);
        if (!page || page.length === 0) {
          setHasMoreSuggestions(false);
          return;
        }
        setSuggestions((s) => [...s, ...page]);
        setSuggestionPage(next);
        setHasMoreSuggestions(page.length >= SUGGESTION_PAGE);
      });
    },
    [debounced, hasMoreSuggestions, isLoadingSuggestions, loadSuggestions, suggestionPage],
  );

  const availableOperators = useMemo(() => selectedSpec?.operators ?? [], [selectedSpec]);

  return {
    isOpen,
    setIsOpen,
    currentStep,
    selectedSpec,
    selectedOperator,
    inputValue,
    suggestions,
    hasMoreSuggestions,
    isLoadingSuggestions,
    multiSelectValues,
    dynamicOptions,
    setDynamicOptions,
    dateDraft,
    minDateValue,
    maxDateValue,
    editingFilterId,
    availableOperators,
    selectSpec,
    selectOperator,
    handleValueChange,
    addOrUpdateFilter,
    editFilter,
    removeFilter,
    resetFilter,
    resetAllFilters,
    backToField,
    backToOperator,
    handleDateChange,
    validateDate,
    validateDateRange,
    getPlaceholder,
    toggleMultiSelectValue,
    selectAllMultiSelect,
    selectNoneMultiSelect,
    handleSuggestionsScroll,
  };
}

export type FilterBuilderState = ReturnType<typeof useFilterBuilder>;
