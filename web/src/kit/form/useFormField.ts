import { useCallback, useMemo, useSyncExternalStore } from 'react';
import { useInterfaceLanguage } from '../hooks/useInterfaceTranslation';
import { AccessLevel } from './AccessLevel';
import type { FieldState } from './FieldState';
import { translateAccessReason } from './translateAccessReason';
import { useFieldAccess } from './useFieldAccess';
import { useFieldLabeler } from './useFieldLabeler';
import { useFormContext } from './useFormContext';
import { useSheetAccess } from './useSheetAccess';

const noSubscription = () => () => undefined;
const ignore = () => undefined;

/**
 * The state of one field of the form's record, subscribed narrowly: the control re-renders
 * when the field's value, its first error text, its modified mark, the inputs of its locks,
 * the surface flags or the interface language change, never on other edits of the record.
 * Outside a `FormProvider`, or without `field`, every answer is neutral.
 */
export function useFormField(field?: string): FieldState {
  const form = useFormContext();
  const store = form?.storeHook;
  const id = form?.itemId;
  const bound = store !== undefined && field !== undefined && field !== '';
  const watched = bound && id !== undefined;

  const subscribeField = useMemo(
    () => (watched ? (wake: () => void) => store!.mirror.subscribeField(id!, field!, wake) : noSubscription),
    [watched, store, id, field],
  );
  const readValue = () => (watched ? store!.getById(id)?.[field!] : undefined);
  const value = useSyncExternalStore(subscribeField, readValue, readValue);
  const readModified = () => (watched ? store!.isFieldModified(id!, field!) : false);
  const isModified = useSyncExternalStore(subscribeField, readModified, readModified);

  const subscribeValidation = useMemo(
    () => (watched ? (wake: () => void) => store!.mirror.subscribeValidation(id!, wake) : noSubscription),
    [watched, store, id],
  );
  const readError = () => {
    if (!watched) return undefined;
    const first = store!.getFieldValidation(id!, field!)?.errors?.[0] as { message?: string } | undefined;
    return first?.message;
  };
  const error = useSyncExternalStore(subscribeValidation, readError, readError);
  // The record is validated as it is made and at every edit: a required field still missing
  // carries its REQUIRED issue from the start, before any save.
  const readRequired = () => {
    if (!watched) return false;
    const errors = store!.getFieldValidation(id!, field!)?.errors as { code?: string }[] | undefined;
    return errors?.some((e) => e?.code === 'REQUIRED') ?? false;
  };
  const required = useSyncExternalStore(subscribeValidation, readRequired, readRequired);

  // Labels and lock reasons follow the interface language.
  const language = useInterfaceLanguage();
  const storeName = form?.storeName;
  const labelOf = useFieldLabeler(storeName ?? '');
  const label = useMemo(() => (bound && storeName ? labelOf(field!) : ''), [bound, storeName, field, labelOf]);

  // The most restrictive altitude wins: a sheet shown with access None hides its fields.
  const sheetHidden = useSheetAccess()?.level === AccessLevel.None;
  const access = useFieldAccess(bound ? storeName : undefined, bound ? field : undefined, id, form?.isReadOnly ?? false, form?.surfaceReasonKey);
  const updateField = form?.updateField;
  const onChange = useCallback((next: unknown) => updateField?.(field!, next), [updateField, field]);
  const readOnlyReason = useMemo(
    () => (access.level !== AccessLevel.Modify ? translateAccessReason(access.reasonKey) : undefined),
    // The reason is a text of the current language.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [access.level, access.reasonKey, language],
  );

  if (!bound) {
    return { connected: false, label: '', value: undefined, onChange: ignore, isModified: false, required: false, disabled: false, hidden: false };
  }
  return {
    connected: true,
    label,
    value,
    onChange,
    error: error || undefined,
    required,
    record: storeName && id !== undefined ? `${storeName}:${id}` : undefined,
    isModified,
    disabled: access.level !== AccessLevel.Modify,
    hidden: sheetHidden || access.level === AccessLevel.None,
    readOnlyReason,
  };
}
