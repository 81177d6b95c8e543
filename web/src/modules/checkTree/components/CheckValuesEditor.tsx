// One check's label and its possible answers: each answer's label, its alert flag, and its
// deletion, which stays listed struck through until saved.
import { AlertTriangle, Plus, Trash2, Undo2 } from 'lucide-react';
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../../core/coreTypes';
import { useDeletedIds } from '../../../data/hooks/useDeletedIds';
import { useStoreCache } from '../../../data/hooks/useStoreCache';
import { useStoreItem } from '../../../data/hooks/useStoreItem';
import { getStoreByName } from '../../../data/stores/storeRegistry';
import { TextInput } from '../../../kit/fields/TextInput';
import { FormProvider } from '../../../kit/form/FormProvider';
import { FormSection } from '../../../kit/sheet/FormSection';
import type { CheckTreeEntity } from '../utils/CheckTreeEntity';
import * as coreOps from '../../../core/ops.generated';

const text = (v: unknown) => (typeof v === 'string' ? v : '');

export function CheckValuesEditor({ entity, checkId, readOnly }: { entity: CheckTreeEntity; checkId: string; readOnly: boolean }) {
  const { t } = useTranslation('controlTypesPage');
  const check = useStoreItem(getStoreByName(entity.checkStore)!, checkId);
  const category = useStoreItem(getStoreByName('deviceCategory'), text(check?.DeviceCategoryId) || null);
  const values = getStoreByName(entity.valueStore)!;
  const cache = useStoreCache(values);
  const deleted = useDeletedIds(values);
  const rows = useMemo(
    () => coreOps.flattenLineTree(cache.filter((v) => v[entity.ownerField] === checkId).map((v) => ({ ...v, ParentId: null }))),
    [cache, entity.ownerField, checkId],
  );
  const categoryTitle = check?.DeviceCategoryId ? text(category?.Label) || t('unavailable') : t('allCategories');
  const add = () => {
    const last = rows.length > 0 ? text(rows[rows.length - 1]!.Position) : null;
    const position = coreOps.positionBetween(last || null, null);
    values.createItemLocally({ [entity.ownerField]: checkId, Label: '', IsAlert: false, Position: position });
  };
  const actions = readOnly ? [] : [{ icon: <Plus className="size-4" aria-hidden />, label: t('editor.addValue'), title: t('editor.addValue'), onClick: add }];
  return (
    <div className="flex flex-col gap-3 p-2" data-check-editor={checkId}>
      <FormSection title={categoryTitle} variant="primary">
        <FormProvider storeName={entity.checkStore} itemId={checkId} isReadOnly={readOnly}>
          <TextInput field="Label" />
        </FormProvider>
      </FormSection>
      <FormSection title={t('editor.values')} variant="secondary" actions={actions}>
        {rows.length === 0 ? (
          <p className="text-sm opacity-70" data-no-values>
            {t('editor.noValues')}
          </p>
        ) : (
          <ul className="flex flex-col gap-2" data-check-values>
            {rows.map((v) => (
              <ValueRow key={String(v.Id)} entity={entity} value={v} isDeleted={deleted.includes(String(v.Id))} readOnly={readOnly} />
            ))}
          </ul>
        )}
      </FormSection>
    </div>
  );
}

function ValueRow({ entity, value, isDeleted, readOnly }: { entity: CheckTreeEntity; value: EntityRecord; isDeleted: boolean; readOnly: boolean }) {
  const { t } = useTranslation('controlTypesPage');
  const store = getStoreByName(entity.valueStore)!;
  const id = String(value.Id);
  const alert = value.IsAlert === true;
  const locked = readOnly || isDeleted;
  return (
    <li className={`flex items-center gap-2 ${isDeleted ? 'line-through opacity-50' : ''}`} data-check-value={text(value.Label)}>
      <div className="flex-1">
        <TextInput inputSize="xs" value={text(value.Label)} readOnly={locked} isModified={store.isItemCreated(id)} ariaLabel={t('editor.valueLabel')} onChange={(v) => store.updateItemLocally(id, { Label: v ?? '' })} />
      </div>
      <button
        type="button"
        className={`btn btn-xs btn-square ${alert ? 'btn-warning' : 'btn-ghost'}`}
        aria-pressed={alert}
        disabled={locked}
        title={t('editor.alert')}
        aria-label={t('editor.alert')}
        onClick={() => store.updateItemLocally(id, { IsAlert: !alert })}
      >
        <AlertTriangle className="size-3.5" aria-hidden />
      </button>
      {!readOnly && (
        <button
          type="button"
          className="btn btn-ghost btn-xs btn-square"
          title={isDeleted ? t('editor.undoDelete') : t('editor.deleteValue')}
          aria-label={isDeleted ? t('editor.undoDelete') : t('editor.deleteValue')}
          onClick={() => (isDeleted ? store.unmarkForDeletion(id) : store.markForDeletion(id))}
        >
          {isDeleted ? <Undo2 className="size-3.5" aria-hidden /> : <Trash2 className="size-3.5" aria-hidden />}
        </button>
      )}
    </li>
  );
}
