import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { DropdownOption } from '../../kit/options/DropdownOption';

// The stored values are these French texts, whatever the interface language.
const ENERGY_CLASSES = ['A', 'B', 'C', 'D'];
const MANUFACTURE_DATES = ['Avant 2000', 'Après 2000', 'Avant 2005', 'Après 2005'];
const YIELD_CLASSES = ['Standard', 'Basse température', 'Condensation'];

/** The fixed choices of a device's energy class, manufacture period and yield class. */
export function useDeviceOptionLists(): { energyClass: DropdownOption[]; manufactureDate: DropdownOption[]; yieldClass: DropdownOption[] } {
  const { t } = useTranslation('deviceSheet');
  return useMemo(
    () => ({
      energyClass: ENERGY_CLASSES.map((v) => ({ value: v, label: v })),
      manufactureDate: MANUFACTURE_DATES.map((v, i) => ({ value: v, label: t(`options.manufactureDate.${i}`, { defaultValue: v }) })),
      yieldClass: YIELD_CLASSES.map((v, i) => ({ value: v, label: t(`options.yieldClass.${i}`, { defaultValue: v }) })),
    }),
    [t],
  );
}
