import { useStoreSelector } from '../../../data/hooks/useStoreSelector';
import { getStoreByName } from '../../../data/stores/storeRegistry';

export interface AppointmentLinePayers {
  /** The paying clients linked to the line, links marked for deletion left out. */
  payerIds: readonly string[];
  /** One of the line's links was added, changed or marked for deletion here. */
  isModified: boolean;
}

const NONE: AppointmentLinePayers = Object.freeze({ payerIds: Object.freeze([]) as readonly string[], isModified: false });

function same(a: AppointmentLinePayers, b: AppointmentLinePayers): boolean {
  return a.isModified === b.isModified && a.payerIds.length === b.payerIds.length && a.payerIds.every((id, i) => id === b.payerIds[i]);
}

/** The payers of an appointment line, read from its invoice paying-client links (live). */
export function useAppointmentLinePayers(lineId: string | null | undefined): AppointmentLinePayers {
  const links = getStoreByName('invoicePayingClient');
  return useStoreSelector(
    links,
    (store) => {
      if (!lineId) return NONE;
      const payerIds: string[] = [];
      let isModified = false;
      for (const [id, link] of store.itemsCache) {
        if (link.AppointmentLineId !== lineId) continue;
        const deleted = store.isItemDeleted(id);
        if (deleted || store.isItemCreated(id) || store.isItemModified(id)) isModified = true;
        if (!deleted && typeof link.PayingClientId === 'string' && link.PayingClientId !== '') payerIds.push(link.PayingClientId);
      }
      return { payerIds, isModified };
    },
    same,
    NONE,
  );
}
