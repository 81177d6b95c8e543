import { CheckCheck, ListFilter } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useStoreCache } from '../../data/hooks/useStoreCache';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { notify } from '../../kit/dialogs/notify';
import { AccessLevel } from '../../kit/form/AccessLevel';
import { translateAccessReason } from '../../kit/form/translateAccessReason';
import { useActionAccess } from '../../kit/form/useActionAccess';
import { storeRecordLabel } from '../../kit/search/storeRecordLabel';
import { FormSection } from '../../kit/sheet/FormSection';
import { applyTariffConditions } from './applyTariffConditions';

// The condition types as the tariff rules number them.
const GROUPS = [
  { type: 0, store: 'deviceCategory' },
  { type: 1, store: 'contractType' },
  { type: 2, store: 'geographicalArea' },
] as const;

const keyOf = (type: number, label: string) => `${type}|${label}`;

/** The option tariff's conditions: labels ticked per type, applied together as the tariff's new conditions. */
export function TariffConditionsSection({ tariffId, readOnly }: { tariffId: string; readOnly: boolean }) {
  const { t } = useTranslation('tariffSheet');
  const tariff = useStoreItem(getStoreByName('tariff'), tariffId);
  const conditions = useStoreCache(getStoreByName('optionCondition'));
  const access = useActionAccess('tariff', 'setConditions', tariffId);
  const [ticked, setTicked] = useState<Set<string>>(new Set());
  const initialisedFor = useRef<string | null>(null);

  useEffect(() => {
    for (const group of GROUPS) {
      const store = getStoreByName(group.store)!;
      if (store.getItems().length === 0) void store.getAll(200, 1).catch(() => undefined);
    }
  }, []);

  useEffect(() => {
    if (initialisedFor.current === tariffId) return;
    initialisedFor.current = tariffId;
    const own = conditions.filter((c) => c.TariffId === tariffId && typeof c.Conditionlabel === 'string' && c.Conditionlabel !== '');
    setTicked(new Set(own.map((c) => keyOf(typeof c.ConditionType === 'number' ? c.ConditionType : 0, String(c.Conditionlabel)))));
  }, [conditions, tariffId]);

  const toggle = (key: string) =>
    setTicked((current) => {
      const next = new Set(current);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });

  const allowed = access.level === AccessLevel.Modify;
  const apply = async () => {
    if (!tariff) return;
    if (!(await notify.confirm(t('conditions.confirm')))) return;
    const created = applyTariffConditions(tariff, ticked);
    // One is singular, any other count plural (0 included), whatever the language's own rule.
    notify.info(t(created === 1 ? 'conditions.done' : 'conditions.done_other', { count: created }));
  };

  return (
    <FormSection
      title={t('sections.conditions')}
      icon={<ListFilter className="size-4" aria-hidden />}
      variant="warning"
      actions={[
        {
          icon: <CheckCheck className="size-4" aria-hidden />,
          label: t('conditions.apply'),
          title: allowed ? t('conditions.apply') : (translateAccessReason(access.reasonKey) ?? t('conditions.apply')),
          disabled: readOnly || !tariff || !allowed,
          onClick: () => void apply(),
        },
      ]}
    >
      <div className="grid grid-cols-1 gap-4 md:grid-cols-3">
        {GROUPS.map((group) => (
          <ConditionGroup key={group.type} type={group.type} store={group.store} ticked={ticked} onToggle={toggle} readOnly={readOnly} />
        ))}
      </div>
    </FormSection>
  );
}

function ConditionGroup({ type, store, ticked, onToggle, readOnly }: { type: number; store: string; ticked: Set<string>; onToggle: (key: string) => void; readOnly: boolean }) {
  const { t, i18n } = useTranslation('entities');
  const records = useStoreCache(getStoreByName(store));
  const labels = useMemo(
    () => [...new Set(records.map((r) => storeRecordLabel(store, r)).filter((l) => l !== ''))].sort((a, b) => a.localeCompare(b, i18n.language)),
    [records, store, i18n.language],
  );
  return (
    <div data-condition-group={type}>
      <div className="mb-1 text-sm font-semibold">{t(`${store}._label`)}</div>
      <div className="flex max-h-64 flex-col gap-1 overflow-y-auto">
        {labels.map((label) => {
          const key = keyOf(type, label);
          return (
            <label key={key} className="flex cursor-pointer items-center gap-2 text-sm">
              <input type="checkbox" className="checkbox checkbox-xs" checked={ticked.has(key)} disabled={readOnly} onChange={() => onToggle(key)} />
              <span>{label}</span>
            </label>
          );
        })}
      </div>
    </div>
  );
}
