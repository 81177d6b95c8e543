import { useMemo } from 'react';
import { useFormField } from '../../kit/form/useFormField';
import type { DropdownOption } from '../../kit/options/DropdownOption';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import * as coreOps from '../../modules/collectiveContracts/coreOps';

/** The months a campaign may name; these exact texts are stored. */
export const CAMPAIGN_MONTHS = ['Janvier', 'Fevrier', 'Mars', 'Avril', 'Mai', 'Juin', 'Juillet', 'Août', 'Septembre', 'Octobre', 'Novembre', 'Decembre'] as const;
export const CAMPAIGN_WEEKS = Array.from({ length: 53 }, (_, i) => String(i + 1));
export const CAMPAIGN_WEEKDAYS = ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi', 'Dimanche'] as const;

export interface JoinedChoiceSelectProps {
  field: string;
  choices: readonly string[];
  readOnly?: boolean;
}

/**
 * Several choices kept in one text field, joined by ";" in the order chosen (null when none);
 * a stored text is read with its pieces trimmed and the empty ones dropped.
 */
export function JoinedChoiceSelect({ field, choices, readOnly }: JoinedChoiceSelectProps) {
  const state = useFormField(field);
  const options = useMemo<DropdownOption[]>(() => choices.map((c) => ({ value: c, label: c })), [choices]);
  const values = useMemo(() => coreOps.readJoinedChoices(state.value ?? null), [state.value]);
  return (
    <SmartCombobox
      field={field}
      options={options}
      multiSelect
      values={values}
      onValuesChange={(chosen) => state.onChange(coreOps.writeJoinedChoices(chosen.map(String)))}
      readOnly={readOnly}
    />
  );
}
