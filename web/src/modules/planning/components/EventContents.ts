// What the calendar's events show, as nodes kept from one drawing to the next.
import { sameValues } from '../../../utils/sameValues';
import { type EventView, renderEventContent } from './renderEventContent';

/**
 * The drawn content of each event, made again only when what it shows changed. The library asks
 * for every event's content whenever any event changes (a drag's start and drop, a save); an
 * element that already holds the same content is given nothing to replace (an empty content),
 * so neither its nodes nor their style and layout are made again.
 */
export class EventContents {
  private bySlot = new Map<string, Held>();
  private generation = 0;

  /**
   * The content of an event's element. Since the last refresh, the same time text shows the same
   * view: it is not even asked for. `inputsOf`: what the view is made of, kept for the refresh.
   */
  content(id: string, slot: string, timeText: string, viewOf: () => EventView | undefined, inputsOf: () => readonly unknown[] | undefined = () => undefined): { domNodes: Node[] } | Record<string, never> | undefined {
    const generation = this.generation;
    const held = this.bySlot.get(slot);
    const connected = held !== undefined && held.nodes.every((n) => n.isConnected);
    if (held && connected && held.generation === generation && held.timeText === timeText) return {};
    const inputs = inputsOf();
    const view = viewOf();
    if (!view) return undefined;
    const key = keyOf(view);
    if (held && held.key === key) {
      showTime(held, view.timeText);
      held.generation = generation;
      held.timeText = timeText;
      held.inputs = inputs;
      return connected ? {} : { domNodes: held.nodes };
    }
    const nodes = renderEventContent(view).domNodes;
    this.bySlot.set(slot, { id, generation, timeText, key, time: view.timeText, nodes, inputs });
    if (this.bySlot.size > 4096) this.prune();
    return { domNodes: nodes };
  }

  /**
   * What the page shows may have changed: every event drawn whose inputs changed (or that has
   * none) is asked for its view, and the nodes of those whose view changed are replaced in place.
   * One drop or save changes one appointment of hundreds drawn: the others, with the same
   * inputs, are not asked. Events not drawn now are asked when they are drawn again.
   */
  refresh(viewOf: (id: string, timeText: string) => EventView | undefined, inputsOf: (id: string) => readonly unknown[] | undefined = () => undefined) {
    const generation = ++this.generation;
    for (const held of this.bySlot.values()) {
      if (held.nodes.length === 0 || !held.nodes.every((n) => n.isConnected)) continue;
      const inputs = inputsOf(held.id);
      if (sameInputs(held.inputs, inputs)) {
        held.generation = generation;
        continue;
      }
      const view = viewOf(held.id, held.timeText);
      if (!view) continue;
      held.generation = generation;
      held.inputs = inputs;
      const key = keyOf(view);
      if (key === held.key) {
        showTime(held, view.timeText);
        continue;
      }
      const nodes = renderEventContent(view).domNodes;
      (held.nodes[0] as ChildNode).before(...nodes);
      for (const n of held.nodes) (n as ChildNode).remove();
      held.key = key;
      held.time = view.timeText;
      held.nodes = nodes;
    }
  }

  /**
   * A new element: an event drawn again elsewhere (another column) may be asked for its content
   * while its old element still holds the nodes, and so got none; it takes them now.
   */
  mounted(slot: string, el: HTMLElement) {
    const body = el.querySelector('.ec-event-body');
    const held = this.bySlot.get(slot);
    if (body && held && !held.nodes.every((n) => n.parentNode === body)) body.replaceChildren(...held.nodes);
  }

  clear() {
    this.bySlot.clear();
  }

  private prune() {
    for (const [slot, held] of this.bySlot) if (!held.nodes.some((n) => n.isConnected)) this.bySlot.delete(slot);
  }
}

/** An event's drawn content: `key`, its view but for the time; `time`, the time its nodes show. */
interface Held {
  id: string;
  generation: number;
  timeText: string;
  key: string;
  time: string;
  nodes: Node[];
  inputs: readonly unknown[] | undefined;
}

/**
 * What a view draws but for its time. The dragged copy of an event shows another time at each slot
 * it passes and the dropped event its new one, with all else the same: their nodes are kept and the
 * time's text alone changed, instead of every element of the event made, styled and laid out anew.
 */
const keyOf = (view: EventView) => JSON.stringify({ ...view, timeText: '' });

/** The time a held content shows, changed in place (a view with lines draws no time). */
function showTime(held: Held, time: string) {
  if (held.time === time) return;
  held.time = time;
  for (const n of held.nodes) {
    const shown = n instanceof Element ? n.querySelector('.planning-event-time') : null;
    if (shown) shown.textContent = time;
  }
}

/** Inputs equal one by one; none (undefined) is never the same, so such a view is always asked. */
function sameInputs(a: readonly unknown[] | undefined, b: readonly unknown[] | undefined): boolean {
  return a !== undefined && b !== undefined && sameValues(a, b);
}
