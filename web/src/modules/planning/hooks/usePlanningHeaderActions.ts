// The header's actions over the selection. The lock engine's verdicts read the stores, so they
// are asked again at each change of the appointments while one is selected; without a selection
// they read nothing there. The same verdicts for the same record in the same language keep the
// same buttons, and the header is not drawn again (each drop, save and hub event changes the
// appointments); another interface language builds them again, their tooltips in it.
import { useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { toolbarActionToExtraButton } from '../../lists/utils/toolbarActionToExtraButton';
import type { TableExtraAction } from '../../tables/components/GenericTableProps';
import { buildCommonAppointmentToolbarActions } from '../utils/buildCommonAppointmentToolbarActions';

/** Buttons that show the same: the same actions, each as enabled and with the same reason. */
function sameButtons(a: readonly TableExtraAction[], b: readonly TableExtraAction[]): boolean {
  return a.length === b.length && a.every((x, i) => x.id === b[i]!.id && x.disabled === b[i]!.disabled && x.reason === b[i]!.reason && x.icon === b[i]!.icon && x.tooltip === b[i]!.tooltip && x.variant === b[i]!.variant);
}

export function usePlanningHeaderActions(selected: EntityRecord | null, appointmentsVersion: number): TableExtraAction[] {
  const { i18n } = useTranslation('planning');
  const language = i18n.language;
  const held = useRef<{ record: EntityRecord | null; actions: TableExtraAction[] } | null>(null);
  return useMemo(() => {
    const records = selected ? [selected] : [];
    const next = buildCommonAppointmentToolbarActions().map((d) => toolbarActionToExtraButton(d, 'appointment', records, { filterTree: null }));
    const last = held.current;
    if (last && last.record === selected && sameButtons(last.actions, next)) return last.actions;
    held.current = { record: selected, actions: next };
    return next;
  }, [selected, selected ? appointmentsVersion : 0, language]); // eslint-disable-line react-hooks/exhaustive-deps
}
