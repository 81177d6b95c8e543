// One calendar event drawn as DOM nodes: every record text is set as a text node, never as
// HTML, so a client's name shows as it was typed.
import type { TravelReport } from '../utils/planningCore';

export interface EventBadge {
  key: string;
  title: string;
  /** A character, or '' with an `icon` drawn instead. */
  symbol: string;
  tone: string;
  /** A drawn symbol, for those no interface font holds (an emoji lock shows as a box without a colour emoji font). */
  icon?: 'lock';
}

const SVG = 'http://www.w3.org/2000/svg';

function lockIcon(): SVGSVGElement {
  const svg = document.createElementNS(SVG, 'svg');
  for (const [name, value] of [['viewBox', '0 0 24 24'], ['width', '10'], ['height', '10'], ['fill', 'none'], ['stroke', 'currentColor'], ['stroke-width', '2.5'], ['stroke-linecap', 'round'], ['stroke-linejoin', 'round'], ['aria-hidden', 'true']])
    svg.setAttribute(name!, value!);
  const body = document.createElementNS(SVG, 'rect');
  for (const [name, value] of [['x', '3'], ['y', '11'], ['width', '18'], ['height', '11'], ['rx', '2']]) body.setAttribute(name!, value!);
  const shackle = document.createElementNS(SVG, 'path');
  shackle.setAttribute('d', 'M7 11V7a5 5 0 0 1 10 0v4');
  svg.append(body, shackle);
  return svg;
}

export interface EventView {
  kind: 'appointment' | 'unavailability';
  title: string;
  timeText: string;
  lines: string[];
  badges: EventBadge[];
  horizontal: boolean;
  /** Too short for its lines and badges one under the other: the title and the badges on one row. */
  compact?: boolean;
  selected: boolean;
  unsaved: boolean;
  deleted: boolean;
  invalid: boolean;
  travel: { report: TravelReport; text: string; hue: number | null } | null;
  texts: { unsaved: string; selected: string };
  comment?: string;
}

function el(tag: string, className: string, text?: string): HTMLElement {
  const node = document.createElement(tag);
  node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

export function renderEventContent(view: EventView): { domNodes: Node[] } {
  const root = el('div', `planning-event ${view.horizontal || view.compact ? 'planning-event-h' : 'planning-event-v'}${view.compact ? ' planning-event-compact' : ''}`);
  if (view.kind === 'unavailability') {
    root.appendChild(el('div', 'planning-event-title', view.title));
    if (view.comment) root.appendChild(el('div', 'planning-event-line', view.comment));
    return { domNodes: [root] };
  }
  root.dataset.selected = view.selected ? 'true' : 'false';
  if (view.invalid) root.classList.add('planning-event-invalid');
  const body = el('div', 'planning-event-lines');
  if (view.lines.length === 0) {
    body.appendChild(el('div', 'planning-event-time', view.timeText));
    body.appendChild(el('div', 'planning-event-title', view.title));
  } else {
    view.lines.forEach((line, i) => body.appendChild(el('div', i === 0 ? 'planning-event-title' : 'planning-event-line', line)));
  }
  root.appendChild(body);
  const badges = el('div', 'planning-event-badges');
  // First, so that a short event's row never hides it; drawn on the selected event alone.
  if (view.selected) {
    const selection = el('span', 'planning-selection-badge', '✓');
    selection.title = view.texts.selected;
    badges.appendChild(selection);
  }
  for (const b of view.badges) {
    const badge = el('span', `planning-badge ${b.tone}`, b.symbol);
    if (b.icon === 'lock') badge.appendChild(lockIcon());
    badge.title = b.title;
    badge.dataset.badge = b.key;
    badges.appendChild(badge);
  }
  if (view.unsaved) {
    const badge = el('span', 'planning-badge badge-warning', '●');
    badge.title = view.texts.unsaved;
    badge.dataset.badge = 'unsaved';
    badges.appendChild(badge);
  }
  if (view.travel) {
    const chip = el('span', 'planning-travel', view.travel.text);
    chip.dataset.travel = view.travel.report.kind;
    if (view.travel.hue !== null) {
      const dot = el('span', 'planning-travel-dot');
      dot.style.backgroundColor = `hsl(${view.travel.hue} 100% 40%)`;
      chip.prepend(dot);
    }
    badges.appendChild(chip);
  }
  root.appendChild(badges);
  if (view.deleted) root.appendChild(el('div', 'planning-event-deleted'));
  return { domNodes: [root] };
}
