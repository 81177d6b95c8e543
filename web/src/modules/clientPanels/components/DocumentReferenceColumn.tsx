import { useMemo } from 'react';
import { useFilteredStoreByFields } from '../../../data/hooks/useFilteredStoreByFields';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { TextInput } from '../../../kit/fields/TextInput';

export const REFERENCE_DOCUMENT_FIELDS = ['QuotationId', 'InvoiceId', 'AppointmentId', 'DeliveryNoteId'] as const;

export interface DocumentReferenceColumnProps {
  fkField: string;
  documentId: string | null | undefined;
  isExternal: boolean;
  label: string;
  span?: number;
}

const NONE = '\u0000';

/**
 * The free-text references of one side of a document, one input each and an empty one to add
 * a reference; a text is taken on leaving the input or Enter, trimmed.
 */
export function DocumentReferenceColumn({ fkField, documentId, isExternal, label, span }: DocumentReferenceColumnProps) {
  const known = (REFERENCE_DOCUMENT_FIELDS as readonly string[]).includes(fkField);
  const store = getStoreByName('reference');
  const conditions = useMemo(
    () => [
      { field: known ? fkField : 'Id', value: known && documentId ? documentId : NONE },
      { field: 'IsExternal', value: isExternal },
    ],
    [known, fkField, documentId, isExternal],
  );
  const matching = useFilteredStoreByFields(store, conditions);
  const rows = useMemo(() => [...matching].sort((a, b) => (String(a.Id) < String(b.Id) ? -1 : String(a.Id) > String(b.Id) ? 1 : 0)), [matching]);
  const edit = (id: string, text: string | null) => {
    if (!store || !documentId) return;
    const label = (text ?? '').trim();
    if (label === '') {
      if (store.isItemCreated(id)) store.revertCreate(id);
      else store.markForDeletion(id);
    } else if (label !== store.getById(id)?.Label) {
      store.updateItemLocally(id, { Label: label });
    }
  };
  const add = (text: string | null) => {
    const label = (text ?? '').trim();
    if (!store || !known || !documentId || label === '') return;
    store.createItemLocally({ IsExternal: isExternal, Label: label, [fkField]: documentId });
  };
  const shown = rows.filter((r) => !store?.isItemDeleted(String(r.Id)));
  return (
    <div className="flex flex-col gap-1" style={span ? { gridColumn: `span ${span} / span ${span}` } : undefined} data-references={isExternal ? 'yours' : 'ours'}>
      {known &&
        shown.map((r, i) => (
          <TextInput key={String(r.Id)} label={i === 0 ? label : undefined} value={typeof r.Label === 'string' ? r.Label : ''} onChange={(text) => edit(String(r.Id), text)} />
        ))}
      <TextInput key={`new-${shown.length}`} label={shown.length === 0 || !known ? label : undefined} value="" onChange={known ? add : undefined} readOnly={!known} />
    </div>
  );
}
