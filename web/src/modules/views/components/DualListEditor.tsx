// An ordered selection edited between two panels: the active items on the left, the
// available ones on the right (searched, optionally in groups), moved by their buttons or
// dragged, a selected item taking its panel's whole selection with it.
import { GripVertical } from 'lucide-react';
import { type KeyboardEvent, type MouseEvent, type ReactNode, useCallback, useMemo, useState } from 'react';
import { DragOverlay } from '../../../kit/drag/DragOverlay';
import { DropIndicator } from '../../../kit/drag/DropIndicator';
import { type ListDrop, useListDragDrop } from '../../../kit/drag/useListDragDrop';
import { useListSelection } from '../hooks/useListSelection';
import type { DualListMoves } from '../hooks/useDualListItems';
import { DualListSide } from '../state/DualListSide';
import type { DualListItemData } from '../state/DualListItemData';
import { DualListGroup } from './DualListGroup';
import { DualListItem } from './DualListItem';

export interface DualListRenderOptions {
  isReadOnly: boolean;
  isSelected: boolean;
  actionType: 'remove' | 'add';
  onAction: (key: string) => void;
  onItemClick: (key: string, event: MouseEvent | KeyboardEvent) => void;
}

export interface DualListGroupRenderOptions<T> {
  isExpanded: boolean;
  onToggle: () => void;
  renderItem: (item: T, index: number) => ReactNode;
}

export interface DualListEditorProps<T extends DualListItemData> {
  activeItems: readonly T[];
  availableItems: readonly T[];
  groupedAvailableItems?: Readonly<Record<string, readonly T[]>>;
  onMoveItem: DualListMoves['moveItem'];
  onMoveItems: DualListMoves['moveItems'];
  onReorderItems: DualListMoves['reorderItems'];
  onReorderMultipleItems: DualListMoves['reorderMultipleItems'];
  isReadOnly?: boolean;
  renderActiveItem?: (item: T, index: number, options: DualListRenderOptions) => ReactNode;
  renderAvailableItem?: (item: T, index: number, options: DualListRenderOptions) => ReactNode;
  renderAvailableGroup?: (name: string, items: readonly T[], firstIndex: number, options: DualListGroupRenderOptions<T>) => ReactNode;
  activePanelTitle: string;
  activePanelSubtitle?: string;
  activePanelReadOnlySubtitle?: string;
  availablePanelTitle: string;
  availablePanelReadOnlyMessage?: string;
  searchPlaceholder?: string;
  emptyActiveMessage?: string;
  emptyAvailableMessage?: string;
  noSearchResultsMessage?: string;
}

const NONE: ReadonlySet<string> = new Set();

function Panel({ title, subtitle, header, children, listId }: { title: string; subtitle?: string; header?: ReactNode; children: ReactNode; listId?: string }) {
  return (
    <div className="flex min-h-0 flex-1 flex-col rounded-box border border-base-300" data-panel={listId ?? 'readonly'}>
      <div className="border-b border-base-300 px-3 py-2">
        <div className="text-sm font-bold">{title}</div>
        {subtitle && <div className="text-xs text-base-content/60">{subtitle}</div>}
        {header}
      </div>
      <div className="flex min-h-0 flex-1 flex-col gap-1 overflow-y-auto p-2" data-dnd-list={listId}>
        {children}
      </div>
    </div>
  );
}

const dashed = (text: string) => <div className="rounded border-2 border-dashed border-base-300 p-4 text-center text-sm text-base-content/60">{text}</div>;

export function DualListEditor<T extends DualListItemData>(props: DualListEditorProps<T>) {
  const {
    activeItems,
    availableItems,
    groupedAvailableItems,
    onMoveItem,
    onMoveItems,
    onReorderItems,
    onReorderMultipleItems,
    isReadOnly = false,
    availablePanelReadOnlyMessage = 'Selectionnez un element modifiable pour modifier la configuration',
    searchPlaceholder = 'Rechercher...',
    emptyActiveMessage = 'Glissez des elements ici',
    emptyAvailableMessage = 'Tous les elements sont actifs',
    noSearchResultsMessage = 'Aucun element trouve',
  } = props;
  const [activeSelected, setActiveSelected] = useState<ReadonlySet<string>>(NONE);
  const [availableSelected, setAvailableSelected] = useState<ReadonlySet<string>>(NONE);
  const [search, setSearch] = useState('');
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(NONE);
  const [rootEl, setRootEl] = useState<HTMLDivElement | null>(null);

  const matches = useCallback(
    (item: T) => {
      const text = search.trim().toLowerCase();
      return text === '' || item.label.toLowerCase().includes(text) || item.key.toLowerCase().includes(text);
    },
    [search],
  );
  const shownAvailable = useMemo(() => availableItems.filter(matches), [availableItems, matches]);
  const shownGroups = useMemo(
    () => (groupedAvailableItems ? Object.entries(groupedAvailableItems).map(([name, items]) => [name, items.filter(matches)] as const).filter(([, items]) => items.length > 0) : null),
    [groupedAvailableItems, matches],
  );
  const availableOrder = useMemo(() => (shownGroups ? shownGroups.flatMap(([, items]) => items) : shownAvailable), [shownGroups, shownAvailable]);

  const keyOf = useCallback((item: T) => item.key, []);
  const selectActive = useCallback((keys: Set<string>) => {
    setActiveSelected(keys);
    if (keys.size > 0) setAvailableSelected(NONE);
  }, []);
  const selectAvailable = useCallback((keys: Set<string>) => {
    setAvailableSelected(keys);
    if (keys.size > 0) setActiveSelected(NONE);
  }, []);
  const activeSelection = useListSelection({ items: activeItems, keyExtractor: keyOf, selectedKeys: activeSelected, onSelectionChange: selectActive });
  const availableSelection = useListSelection({ items: availableOrder, keyExtractor: keyOf, selectedKeys: availableSelected, onSelectionChange: selectAvailable });
  const clear = () => {
    setActiveSelected(NONE);
    setAvailableSelected(NONE);
  };

  const removeAction = (key: string) => {
    if (activeSelected.has(key) && activeSelected.size > 0) onMoveItems([...activeSelected], DualListSide.ACTIVE, DualListSide.AVAILABLE);
    else onMoveItem(key, DualListSide.ACTIVE, DualListSide.AVAILABLE);
    clear();
  };
  const addAction = (key: string) => {
    if (availableSelected.has(key) && availableSelected.size > 0) onMoveItems([...availableSelected], DualListSide.AVAILABLE, DualListSide.ACTIVE);
    else onMoveItem(key, DualListSide.AVAILABLE, DualListSide.ACTIVE);
    clear();
  };

  const onDrop = (drop: ListDrop) => {
    const { itemKeys, sourceListId, targetListId, targetIndex } = drop;
    const one = itemKeys.length === 1;
    if (sourceListId === DualListSide.ACTIVE && targetListId === DualListSide.ACTIVE) {
      if (!one) onReorderMultipleItems(itemKeys, targetIndex);
      else {
        const from = activeItems.findIndex((i) => i.key === itemKeys[0]);
        const to = targetIndex > from ? targetIndex - 1 : targetIndex;
        if (from >= 0 && to !== from) onReorderItems(from, to);
      }
    } else if (sourceListId === DualListSide.AVAILABLE && targetListId === DualListSide.ACTIVE) {
      if (one) onMoveItem(itemKeys[0]!, DualListSide.AVAILABLE, DualListSide.ACTIVE, targetIndex);
      else onMoveItems(itemKeys, DualListSide.AVAILABLE, DualListSide.ACTIVE, targetIndex);
    } else if (sourceListId === DualListSide.ACTIVE && targetListId === DualListSide.AVAILABLE) {
      if (one) onMoveItem(itemKeys[0]!, DualListSide.ACTIVE, DualListSide.AVAILABLE);
      else onMoveItems(itemKeys, DualListSide.ACTIVE, DualListSide.AVAILABLE);
    }
    clear();
  };
  const getDragKeys = (key: string, listId: string) => {
    const selected = listId === DualListSide.ACTIVE ? activeSelected : availableSelected;
    if (!selected.has(key)) return [key];
    const order = listId === DualListSide.ACTIVE ? activeItems : availableOrder;
    return order.filter((i) => selected.has(i.key)).map((i) => i.key);
  };
  useListDragDrop({ rootEl: isReadOnly ? null : rootEl, onDrop, getDragKeys });

  const labelOf = (key: string) => [...activeItems, ...availableItems].find((i) => i.key === key)?.label ?? key;
  const renderActive = (item: T, index: number) => {
    const options: DualListRenderOptions = {
      isReadOnly,
      isSelected: activeSelected.has(item.key),
      actionType: 'remove',
      onAction: removeAction,
      onItemClick: activeSelection.handleItemClick,
    };
    if (props.renderActiveItem) return <div key={item.key}>{props.renderActiveItem(item, index, options)}</div>;
    return <DualListItem key={item.key} item={item} {...options} />;
  };
  const renderAvailable = (item: T, index: number) => {
    const options: DualListRenderOptions = {
      isReadOnly,
      isSelected: availableSelected.has(item.key),
      actionType: 'add',
      onAction: addAction,
      onItemClick: availableSelection.handleItemClick,
    };
    if (props.renderAvailableItem) return <div key={item.key}>{props.renderAvailableItem(item, index, options)}</div>;
    return <DualListItem key={item.key} item={item} {...options} />;
  };

  if (isReadOnly) {
    return (
      <div className="flex h-full min-h-0 gap-3" data-testid="dual-list-editor" data-readonly="true">
        <Panel title={props.activePanelTitle} subtitle={props.activePanelReadOnlySubtitle}>
          {activeItems.map((item, index) =>
            props.renderActiveItem ? (
              <div key={item.key}>{props.renderActiveItem(item, index, { isReadOnly: true, isSelected: false, actionType: 'remove', onAction: () => undefined, onItemClick: () => undefined })}</div>
            ) : (
              <DualListItem key={item.key} item={item} isReadOnly noDrag />
            ),
          )}
        </Panel>
        <Panel title={props.availablePanelTitle}>
          <div className="flex flex-1 items-center justify-center text-center text-sm text-base-content/60">{availablePanelReadOnlyMessage}</div>
        </Panel>
      </div>
    );
  }

  let body: ReactNode;
  if (availableOrder.length === 0) body = dashed(search.trim() !== '' ? noSearchResultsMessage : emptyAvailableMessage);
  else if (shownGroups) {
    let first = 0;
    body = shownGroups.map(([name, items]) => {
      const start = first;
      first += items.length;
      const isExpanded = expanded.has(name);
      const onToggle = () =>
        setExpanded((prev) => {
          const next = new Set(prev);
          if (next.has(name)) next.delete(name);
          else next.add(name);
          return next;
        });
      if (props.renderAvailableGroup) return <div key={name}>{props.renderAvailableGroup(name, items, start, { isExpanded, onToggle, renderItem: renderAvailable })}</div>;
      return (
        <DualListGroup key={name} name={name} count={items.length} isExpanded={isExpanded} onToggle={onToggle}>
          {items.map((item, i) => renderAvailable(item, start + i))}
        </DualListGroup>
      );
    });
  } else body = shownAvailable.map(renderAvailable);

  return (
    <div ref={setRootEl} className="flex h-full min-h-0 gap-3" data-testid="dual-list-editor">
      <Panel title={props.activePanelTitle} subtitle={props.activePanelSubtitle} listId={DualListSide.ACTIVE}>
        {activeItems.length === 0 ? dashed(emptyActiveMessage) : activeItems.map(renderActive)}
      </Panel>
      <Panel
        title={props.availablePanelTitle}
        listId={DualListSide.AVAILABLE}
        header={
          <input
            className="input input-sm input-bordered mt-2 w-full"
            placeholder={searchPlaceholder}
            aria-label={searchPlaceholder}
            value={search}
            onChange={(e) => setSearch(e.target.value)}
          />
        }
      >
        {body}
      </Panel>
      <DropIndicator rootEl={rootEl} />
      <DragOverlay
        rootEl={rootEl}
        renderItem={(key) => (
          <>
            <GripVertical size={14} />
            <span className="truncate">{labelOf(key)}</span>
          </>
        )}
      />
    </div>
  );
}
