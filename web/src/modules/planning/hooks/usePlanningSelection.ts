// The selected appointment of the planning and its move mode, with the save, delete and
// undelete of the selection.
import { type MutableRefObject, useCallback, useRef, useState } from 'react';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { notify } from '../../../kit/dialogs/notify';
import { translateAccessReason } from '../../../kit/form/translateAccessReason';
import { useHeldStoreItem, useHeldStoreVersion } from './useHeldStoreVersion';
import type { AccessResult } from '../../../core/types/store';
import * as coreOps from '../../../core/ops.generated';

export function appointmentActionAccess(id: string, action: 'update' | 'delete'): AccessResult {
  return coreOps.resolveActionAccess('appointment', id, action, { collectionsLoaded: false, isNew: false });
}

/** `held`: while set, the store's changes wake no render (a gesture's write; see useHeldStoreVersion). */
export function usePlanningSelection(held?: MutableRefObject<boolean>) {
  const store = getStoreByName('appointment')!;
  const [selectedAppointmentId, setSelected] = useState<string | null>(null);
  const [isMoveMode, setMoveMode] = useState(false);
  const selectionRef = useRef<string | null>(null);
  selectionRef.current = selectedAppointmentId;
  const selectedAppointment = useHeldStoreItem(store, selectedAppointmentId, held);
  useHeldStoreVersion(store, held);
  const isSelectedDirty = selectedAppointmentId ? store.isDirty(selectedAppointmentId) : false;
  const isSelectedDeleted = selectedAppointmentId ? store.isItemDeleted(selectedAppointmentId) : false;

  const select = useCallback((id: string | null) => setSelected(id), []);
  const deselect = useCallback(() => {
    setSelected(null);
    setMoveMode(false);
  }, []);
  const enterMoveMode = useCallback(() => {
    if (selectionRef.current) setMoveMode(true);
  }, []);
  const exitMoveMode = useCallback(() => setMoveMode(false), []);

  const saveSelected = useCallback(async () => {
    const id = selectionRef.current;
    if (!id) return;
    const wasDeleted = store.isItemDeleted(id);
    try {
      await store.save(id);
      if (wasDeleted) deselect();
    } catch (error) {
      console.error('Failed to save appointment:', error);
      throw error;
    }
  }, [store, deselect]);

  const saveAll = useCallback(() => void store.saveAll(), [store]);

  const deleteSelected = useCallback(() => {
    const id = selectionRef.current;
    if (!id) return;
    const access = appointmentActionAccess(id, 'delete');
    if (access.level !== 2) {
      const text = translateAccessReason(access.reasonKey);
      if (text) notify.warning(text);
      return;
    }
    store.markForDeletion(id);
  }, [store]);

  const undeleteSelected = useCallback(() => {
    const id = selectionRef.current;
    if (id) store.unmarkForDeletion(id);
  }, [store]);

  return {
    selectedAppointmentId,
    selectedAppointment,
    isSelectedDirty,
    isSelectedDeleted,
    select,
    deselect,
    saveSelected,
    saveAll,
    deleteSelected,
    undeleteSelected,
    selectionRef,
    isMoveMode,
    enterMoveMode,
    exitMoveMode,
  };
}
