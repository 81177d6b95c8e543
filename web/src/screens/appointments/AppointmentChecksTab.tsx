import { TriangleAlert } from 'lucide-react';
import { memo, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { EntityRecord } from '../../core/coreTypes';
import type { CheckGrid, CheckGridChanges, CheckGroup, CheckItem, CheckValue, CheckValuesByDefinition, StoredCheckGroup } from '../../core/types/sales';
import { useStoreItem } from '../../data/hooks/useStoreItem';
import { useStoreVersion } from '../../data/hooks/useStoreVersion';
import { loadByIds } from '../../data/loading/loadByIds';
import { loadEntityRelations } from '../../data/relations/loadEntityRelations';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { useSheetReadOnly } from '../../kit/form/useSheetReadOnly';
import { SmartCombobox } from '../../kit/search/SmartCombobox';
import { deviceLabel } from '../../kit/search/deviceLabel';
import * as coreOps from '../../modules/appointments/coreOps';

export type { CheckGrid, CheckGridChanges, CheckGroup, CheckItem, CheckValue } from '../../core/types/sales';

const textOf = (v: unknown): string | null => (typeof v === 'string' && v.trim() !== '' ? v : null);

const sameValues = (a: CheckValue[], b: CheckValue[]) => a.length === b.length && a.every((v, i) => v.label === b[i]!.label && v.isAlert === b[i]!.isAlert);
const sameItem = (a: CheckItem, b: CheckItem) =>
  a.definitionId === b.definitionId &&
  a.checkId === b.checkId &&
  a.deviceId === b.deviceId &&
  a.label === b.label &&
  a.currentValue === b.currentValue &&
  a.isAlert === b.isAlert &&
  a.isObsolete === b.isObsolete &&
  sameValues(a.values, b.values);

/**
 * The new grid with the previous one's objects wherever the content is equal, group by group
 * and item by item, so that unchanged cards keep their props and are not drawn again.
 */
export function reuseEqualGrid(previous: CheckGrid | null, next: CheckGrid): CheckGrid {
  if (!previous) return next;
  const before = new Map(previous.groups.map((g) => [g.deviceId ?? '', g]));
  let same = previous.groups.length === next.groups.length && previous.hasInterventionGroup === next.hasInterventionGroup && previous.deviceCategoryIds.join() === next.deviceCategoryIds.join();
  const groups = next.groups.map((group, gi) => {
    const old = before.get(group.deviceId ?? '');
    if (!old) {
      same = false;
      return group;
    }
    if (old === group) {
      if (previous.groups[gi] !== old) same = false;
      return old;
    }
    let groupSame = old.items.length === group.items.length;
    const items = group.items.map((item, i) => {
      const prior = old.items[i];
      if (prior && sameItem(prior, item)) return prior;
      groupSame = false;
      return item;
    });
    if (groupSame) {
      if (previous.groups[gi] !== old) same = false;
      return old;
    }
    same = false;
    return { ...group, items };
  });
  return same ? previous : { ...next, groups };
}

/**
 * Every page of the site's devices, one after the other, then the categories, brands and types
 * their group titles name.
 */
async function loadSiteDevices(siteId: string): Promise<void> {
  const devices = getStoreByName('device')!;
  const ids: string[] = [];
  for (let page = 1; page < 50; page++) {
    const answer = await devices.getAll(500, page, { Operator: 'AND', Conditions: [{ Rule: { SiteId: siteId } }] });
    ids.push(...answer.itemIds.map(String));
    if (answer.itemIds.length < 500) break;
  }
  const named = (field: string) => ids.map((id) => textOf(devices.getById(id)?.[field]));
  await Promise.all([loadByIds('deviceCategory', named('DeviceCategoryId')), loadByIds('deviceBrand', named('DeviceBrandId')), loadByIds('deviceType', named('DeviceTypeId'))]);
}

const NO_VALUES: CheckValue[] = [];
/**
 * The answer's items get their values where they stand: the answer was just parsed and nothing
 * else holds it, and a copy of each of a thousand items cost as much as parsing them.
 */
const withValues = (g: StoredCheckGroup, valuesByDefinition: CheckValuesByDefinition): CheckGroup => {
  const items = g.items as CheckItem[];
  for (const item of items) item.values = (item.definitionId && valuesByDefinition[item.definitionId]) || NO_VALUES;
  return { deviceId: g.deviceId, items };
};

/** The grid after the core's answer: the groups it gives, the others kept from `previous`. */
export function applyGridChanges(previous: CheckGrid | null, answer: CheckGridChanges, valuesByDefinition: CheckValuesByDefinition): CheckGrid {
  const { deviceCategoryIds, hasInterventionGroup } = answer;
  if (answer.full || !previous) return { groups: answer.groups.map((g) => withValues(g, valuesByDefinition)), deviceCategoryIds, hasInterventionGroup };
  const changed = new Map(answer.groups.map((g) => [g.deviceId ?? '', g]));
  const held = new Map(previous.groups.map((g) => [g.deviceId ?? '', g]));
  const groups = answer.deviceIds.map((id) => {
    const fresh = changed.get(id ?? '');
    return fresh ? withValues(fresh, valuesByDefinition) : held.get(id ?? '')!;
  });
  return { groups, deviceCategoryIds, hasInterventionGroup };
}

/**
 * The grid of the appointment as the core composes it from its own stores: only the id crosses
 * the binding, and after an answer only the groups of the devices whose checks changed come
 * back, the core knowing which grid the tab holds by its version.
 */
function useCheckGrid(appointment: EntityRecord | null, siteId: string | null): CheckGrid {
  const versions = [
    useStoreVersion(getStoreByName('device')),
    useStoreVersion(getStoreByName('interventionCheck')),
    useStoreVersion(getStoreByName('interventionCheckValue')),
    useStoreVersion(getStoreByName('check')),
  ];
  const previous = useRef<{ grid: CheckGrid; version: number; appointmentId: string; valuesByDefinition: CheckValuesByDefinition } | null>(null);
  const typeId = textOf(appointment?.InterventionTypeId);
  const appointmentId = textOf(appointment?.Id);
  const deviceId = textOf(appointment?.DeviceId);
  return useMemo(() => {
    if (!appointmentId) {
      previous.current = null;
      return { groups: [], deviceCategoryIds: [], hasInterventionGroup: false };
    }
    const held = previous.current?.appointmentId === appointmentId ? previous.current : null;
    const answer = coreOps.composeStoredAppointmentCheckGridChanges(appointmentId, held?.version ?? null);
    const valuesByDefinition = answer.full ? answer.valuesByDefinition : held!.valuesByDefinition;
    const kept = reuseEqualGrid(held?.grid ?? null, applyGridChanges(held?.grid ?? null, answer, valuesByDefinition));
    previous.current = { grid: kept, version: answer.version, appointmentId, valuesByDefinition };
    return kept;
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [appointmentId, typeId, deviceId, siteId, ...versions]);
}

/** The answer of one item written through the appointment's check command. */
function writeAnswer(appointmentId: string, item: CheckItem, value: string | null) {
  const appointments = getStoreByName('appointment')!;
  const current = appointments.getById(appointmentId);
  if (current) appointments.run((endpoint) => coreOps.executeCommandRule(endpoint, current, 'apply-appointment-checks', { items: [{ ...item, currentValue: value }] }));
}

/** The label with each occurrence of the search marked. */
function highlighted(label: string, search: string): ReactNode {
  if (search === '') return label;
  const out: ReactNode[] = [];
  const lower = label.toLowerCase();
  let at = 0;
  for (let i = lower.indexOf(search); i !== -1; i = lower.indexOf(search, at)) {
    out.push(label.slice(at, i), <mark key={i}>{label.slice(i, i + search.length)}</mark>);
    at = i + search.length;
  }
  out.push(label.slice(at));
  return out;
}

const isItemModified = (item: CheckItem, appointmentId: string): boolean => {
  const checks = getStoreByName('check');
  if (!checks) return false;
  if (item.checkId) return checks.isItemCreated(item.checkId) || checks.isItemModified(item.checkId) || checks.isItemDeleted(item.checkId);
  return checks.getItems().some(
    (c) =>
      c.AppointmentId === appointmentId &&
      (c.DeviceId ?? null) === item.deviceId &&
      String(c.Label ?? '').trim() === item.label &&
      (checks.isItemCreated(String(c.Id)) || checks.isItemModified(String(c.Id)) || checks.isItemDeleted(String(c.Id))),
  );
};

/** One question: its label (red with an alert answer, "obsolète" when no definition asks it any more) and its answer. */
export const AppointmentCheckItemCard = memo(function AppointmentCheckItemCard({
  item,
  appointmentId,
  search,
  readOnly,
  modified,
}: {
  item: CheckItem;
  appointmentId: string;
  search: string;
  readOnly: boolean;
  modified: boolean;
}) {
  const { t } = useTranslation('appointmentSheet');
  const alert = item.values.length > 0 ? coreOps.isAlertValue(item.values, item.currentValue ?? '') : item.isAlert;
  const hit = search !== '' && item.label.toLowerCase().includes(search);
  const [text, setText] = useState(item.currentValue ?? '');
  useEffect(() => setText(item.currentValue ?? ''), [item.currentValue]);
  const write = (value: string | null) => writeAnswer(appointmentId, item, value);
  let control: ReactNode;
  if (item.values.length === 0)
    control = (
      <input
        className="input input-bordered input-sm w-full"
        value={text}
        disabled={readOnly}
        onChange={(e) => setText(e.target.value)}
        onBlur={() => {
          const value = text.trim() === '' ? null : text;
          if (value !== (item.currentValue ?? null)) write(value);
        }}
      />
    );
  else if (item.values.length <= 2)
    control = (
      <div className="flex gap-4">
        {item.values.map((v) => (
          <label key={v.label} className="flex items-center gap-1 text-sm">
            <input
              type="checkbox"
              className="checkbox checkbox-sm"
              checked={item.currentValue === v.label}
              disabled={readOnly}
              onChange={(e) => write(e.target.checked ? v.label : null)}
            />
            {v.label}
          </label>
        ))}
      </div>
    );
  else
    control = (
      <SmartCombobox
        options={item.values.map((v) => ({ value: v.label, label: v.label }))}
        value={item.currentValue}
        onChange={(value) => write(textOf(value))}
        readOnly={readOnly}
      />
    );
  return (
    <div
      className={`flex flex-col justify-between gap-2 rounded border p-2 ${hit ? 'border-warning ring-1 ring-warning' : 'border-base-300'} ${modified ? 'bg-warning/5' : ''}`}
      data-check-item={item.label}
      data-alert={alert || undefined}
      data-obsolete={item.isObsolete || undefined}
      data-modified={modified || undefined}
    >
      <div className={`flex items-center gap-1 text-sm font-medium ${alert ? 'text-error' : ''}`}>
        {alert && <TriangleAlert className="h-4 w-4" aria-label={t('checks.alertAnswer')}><title>{t('checks.alertAnswer')}</title></TriangleAlert>}
        <span className={item.isObsolete ? 'underline decoration-dotted' : ''}>{highlighted(item.label, search)}</span>
        {item.isObsolete && <span className="badge badge-ghost badge-xs">{t('checks.obsolete')}</span>}
      </div>
      {control}
    </div>
  );
});

function GroupTitle({ deviceId }: { deviceId: string | null }) {
  const { t } = useTranslation('appointmentSheet');
  const device = useStoreItem(getStoreByName('device'), deviceId);
  useStoreVersion(getStoreByName('deviceBrand'));
  useStoreVersion(getStoreByName('deviceType'));
  if (!deviceId) return <>{t('checks.interventionGroup')}</>;
  const label = device ? deviceLabel(device) : null;
  return <>{label ? [label.head, label.details].filter((p) => p !== '').join(' — ') : deviceId}</>;
}

/** "Contrôles": the questions of the intervention type for the site's devices, answered in place. */
export function AppointmentChecksTab({ entityId }: { entityId: string }) {
  const { t } = useTranslation('appointmentSheet');
  const appointment = useStoreItem(getStoreByName('appointment'), entityId);
  const link = useStoreItem(getStoreByName('siteClient'), textOf(appointment?.SiteClientId));
  const siteId = textOf(link?.SiteId);
  const typeId = textOf(appointment?.InterventionTypeId);
  const readOnly = useSheetReadOnly();
  useEffect(() => {
    if (typeId) void loadEntityRelations('interventionType', typeId, ['interventionCheck', 'interventionCheck.interventionCheckValue']).catch(() => undefined);
  }, [typeId]);
  useEffect(() => {
    if (siteId) void loadSiteDevices(siteId).catch(() => undefined);
  }, [siteId]);
  const grid = useCheckGrid(appointment, siteId);
  useStoreVersion(getStoreByName('check'));
  const devices = getStoreByName('device');
  const categories = getStoreByName('deviceCategory');
  useStoreVersion(categories);
  const [filter, setFilter] = useState('all');
  const [search, setSearch] = useState('');
  const needle = search.trim().toLowerCase();
  const shown = grid.groups.filter((g) => {
    if (filter === 'all') return true;
    if (filter === 'intervention') return g.deviceId === null;
    return g.deviceId !== null && devices?.getById(g.deviceId)?.DeviceCategoryId === filter;
  });
  const filterOptions = [
    { value: 'all', label: t('checks.filterAll') },
    ...(grid.hasInterventionGroup ? [{ value: 'intervention', label: t('checks.filterIntervention') }] : []),
    ...grid.deviceCategoryIds.map((id) => ({ value: id, label: textOf(categories?.getById(id)?.Label) ?? id })),
  ];
  return (
    <div className="flex flex-col gap-3 p-3" data-appointment-checks>
      <div className="sticky top-0 z-10 flex flex-wrap items-end gap-3 bg-base-100 py-2">
        <div className="w-60">
          <SmartCombobox label={t('checks.filter')} options={filterOptions} value={filter} allowClear={false} onChange={(v) => setFilter(String(v ?? 'all'))} />
        </div>
        <label className="flex flex-col gap-1 text-sm">
          <span>{t('checks.search')}</span>
          <input className="input input-bordered input-sm w-64" value={search} onChange={(e) => setSearch(e.target.value)} data-checks-search />
        </label>
      </div>
      {shown.length === 0 ? (
        <p className="text-sm text-base-content/60" data-checks-empty>{t('checks.empty')}</p>
      ) : (
        shown.map((group) => (
          <section key={group.deviceId ?? ''} className="rounded-lg border border-base-300 p-3" data-check-group={group.deviceId ?? 'intervention'}>
            <h3 className="mb-2 text-sm font-semibold">
              <GroupTitle deviceId={group.deviceId} />
            </h3>
            <div className="grid gap-3" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(max(320px, calc((100% - 36px) / 4)), 1fr))' }}>
              {group.items.map((item, i) => (
                <AppointmentCheckItemCard key={`${item.definitionId ?? item.checkId ?? i}`} item={item} appointmentId={entityId} search={needle} readOnly={readOnly} modified={isItemModified(item, entityId)} />
              ))}
            </div>
          </section>
        ))
      )}
    </div>
  );
}
