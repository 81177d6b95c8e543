// Record cards: what each shows from its record and its related stores, and how the frame
// routes the user's gestures.
import '../testing/withDom';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { act } from 'react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { mountForTest } from '../search/testing/mountForTest';
import { initKitTexts } from '../testing/initKitTexts';
import { AppointmentCard } from './AppointmentCard';
import { ArticleCard } from './ArticleCard';
import { CardIconImages, CardIconImagesContext } from './CardIconImages';
import { CommentCard } from './CommentCard';
import { formatCardDuration } from './formatCardDuration';
import { GenericCard } from './GenericCard';
import { LINE_TYPE_STYLES } from './LINE_TYPE_STYLES';
import { TreeNavItem } from './TreeNavItem';

useNodeCore(['interventionType', 'siteClient', 'client', 'legalEntity', 'articleFamily', 'unity']);
beforeAll(() => initKitTexts());

const { mount } = mountForTest();
const card = (view: HTMLElement) => view.firstElementChild as HTMLElement;
const click = (el: Element, type = 'click') => act(() => void el.dispatchEvent(new MouseEvent(type, { bubbles: true })));

describe('card durations', () => {
  it.each([
    ['01:30:00', '1h30'],
    ['02:00:00', '2h'],
    ['00:45:00', '45min'],
    ['01:05:00', '1h05'],
    ['12:30', '12h30'],
    ['90 min', '90 min'],
    [null, null],
  ])('%s shows %s', (stored, shown) => {
    expect(formatCardDuration(stored)).toBe(shown);
  });
});

describe('GenericCard', () => {
  it('the add button and the star do not open the record', () => {
    const onAdd = vi.fn();
    const onOpen = vi.fn();
    const onStar = vi.fn();
    const view = mount(
      <GenericCard hasAddButton onAdd={onAdd} onDoubleClick={onOpen} hasFavoriteButton onToggleFavorite={onStar}>
        x
      </GenericCard>,
    );
    for (const selector of ['[data-card-add]', '[data-card-favorite]']) {
      const button = view.querySelector(selector)!;
      click(button);
      click(button, 'dblclick');
    }
    expect(onAdd).toHaveBeenCalledTimes(1);
    expect(onStar).toHaveBeenCalledTimes(1);
    expect(onOpen).not.toHaveBeenCalled();
    click(card(view), 'dblclick');
    expect(onOpen).toHaveBeenCalledTimes(1);
    expect(card(view).className).toContain('cursor-pointer');
  });

  it('a draggable card grabs while pressed, calls the drag handler, and the caller\'s properties win', () => {
    const onDragDown = vi.fn();
    const view = mount(
      <GenericCard isDraggable isDragging draggableProps={{ onMouseDown: onDragDown }} data-kind="mine" className="extra">
        x
      </GenericCard>,
    );
    const root = card(view);
    expect(root.className).toBe(
      'card border shadow-sm hover:shadow-lg transition-all duration-200 relative select-none bg-base-100 border-base-300 cursor-grab opacity-40 scale-[1.02] shadow-2xl ring-2 ring-primary extra',
    );
    click(root, 'mousedown');
    expect(root.className).toContain('cursor-grabbing');
    expect(onDragDown).toHaveBeenCalledTimes(1);
    click(root, 'mouseup');
    expect(root.className).not.toContain('cursor-grabbing');
    expect(root.dataset.kind).toBe('mine');
    expect(view.querySelector('[data-card-grip]')).not.toBeNull();
  });
});

describe('AppointmentCard', () => {
  it.each([
    { name: 'without intervention type', color: undefined, background: 'rgba(107, 114, 128, 0.25)', border: '#6b7280' },
    { name: 'with a pure red type', color: 16711680, background: 'rgba(217, 0, 0, 0.25)', border: '#d90000' },
  ])('$name', ({ color, background, border }) => {
    if (color !== undefined) getStoreByName('interventionType')!.addItemToCache({ Id: 't1', Label: 'Entretien', Color: color });
    const view = mount(<AppointmentCard appointment={{ Id: 'ap1', InterventionTypeId: color === undefined ? null : 't1', AppointmentNumber: 'RDV-1' }} />);
    const style = card(view).style;
    expect(style.backgroundColor.replace(/\s/g, '')).toBe(background.replace(/\s/g, ''));
    expect([style.borderColor, style.borderWidth]).toEqual([border, '2px']);
  });

  it('an urgent pending appointment: client name, badges, duration, schedule button', () => {
    getStoreByName('legalEntity')!.addItemToCache({ Id: 'le1', Name: 'Chauffage Martin' });
    getStoreByName('client')!.addItemToCache({ Id: 'c1', LegalEntityId: 'le1' });
    getStoreByName('siteClient')!.addItemToCache({ Id: 'sc1', ClientId: 'c1' });
    const onAdd = vi.fn();
    const appointment = { Id: 'ap2', SiteClientId: 'sc1', Urgent: true, Pending: true, Duration: '01:30:00', InterventionReason: 'Fuite' };
    const view = mount(<AppointmentCard appointment={appointment} hasAddButton onAdd={onAdd} />);
    expect(view.querySelector('[data-card-title]')!.textContent).toBe('Chauffage Martin');
    expect(view.querySelector('[data-badge="urgent"]')!.className).toContain('badge-error');
    expect(view.querySelector('[data-status="pending"]')!.className).toContain('badge-warning');
    expect(view.querySelector('[data-card-duration]')!.textContent).toBe('1h30');
    expect(card(view).dataset).toMatchObject({ appointmentId: 'ap2', draggable: 'true' });
    click(view.querySelector('[data-card-add]')!);
    expect(onAdd).toHaveBeenCalledWith(appointment);
  });
});

describe('ArticleCard and CommentCard', () => {
  it('an article of type M without family nor unit: warning card, N/A, U', () => {
    const view = mount(<ArticleCard article={{ Id: 'a1', Type: 'M', Label: 'Pose', Reference: 'MO-1', SaleUnitPrice: 45 }} />);
    expect(card(view).className).toContain(LINE_TYPE_STYLES.M!.cardClass);
    expect(LINE_TYPE_STYLES.M!.cardClass).toBe('bg-warning/15 border-warning');
    expect(view.querySelector('[data-card-family]')!.textContent).toBe('N/A');
    expect(view.querySelector('[data-card-unit]')!.textContent).toBe('U');
    expect(view.querySelector('[data-card-price]')!.textContent!.replace(/\s/g, ' ')).toBe('45,00 €');
    expect(view.textContent).toContain('Réf. : MO-1');
    expect(view.querySelector('[data-card-favorite]')).toBeNull();
  });

  it('every line type\'s classes are written whole in the styles\' file, where the style sheet\'s build finds them', () => {
    const source = readFileSync(fileURLToPath(new URL('./LINE_TYPE_STYLES.tsx', import.meta.url)), 'utf8');
    const written = new Set(source.match(/[\w/:-]+/g));
    const classes = Object.values(LINE_TYPE_STYLES).flatMap((s) => `${s.colorClass} ${s.cardClass}`.split(/\s+/));
    expect(classes.length).toBe(18);
    expect(classes.filter((c) => !written.has(c))).toEqual([]);
  });

  it('an article reads its family and unit from their stores and offers the star', () => {
    getStoreByName('articleFamily')!.addItemToCache({ Id: 'f1', Label: 'Chaudières' });
    getStoreByName('unity')!.addItemToCache({ Id: 'u1', Label: 'm' });
    const onStar = vi.fn();
    const article = { Id: 'a2', Type: 'P', Label: 'Vanne', ArticleFamilyId: 'f1', UnityId: 'u1' };
    const view = mount(<ArticleCard article={article} isFavorite onToggleFavorite={onStar} />);
    expect(view.querySelector('[data-card-family]')!.textContent).toBe('Chaudières');
    expect(view.querySelector('[data-card-unit]')!.textContent).toBe('m');
    const star = view.querySelector('[data-card-favorite]')!;
    expect(star.getAttribute('title')).toBe('Retirer des favoris');
    click(star);
    expect(onStar).toHaveBeenCalledWith(article);
  });

  it('a comment template for quotations and the mobile application shows Devis then Mobile', () => {
    const view = mount(<CommentCard comment={{ Id: 'k1', Label: 'Mention', ForQuotation: true, ForMobileApp: true, ForIntervention: false }} />);
    expect([...view.querySelectorAll('.badge')].map((b) => b.textContent)).toEqual(['Devis', 'Mobile']);
    expect(card(view).className).toContain('bg-error/15 border-error');
  });
});

describe('TreeNavItem', () => {
  it('a clickable expandable row is a keyboard button, indented by level', () => {
    const onClick = vi.fn();
    const view = mount(<TreeNavItem label="Articles" level={2} isExpanded onClick={onClick} />);
    const row = card(view);
    expect(row.getAttribute('role')).toBe('button');
    expect(row.getAttribute('aria-expanded')).toBe('true');
    expect(row.style.marginLeft).toBe('28px');
    for (const key of ['Enter', ' ', 'a']) act(() => void row.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true })));
    expect(onClick).toHaveBeenCalledTimes(2);
  });
});

describe('card icons', () => {
  const decoded = (image: string) => decodeURIComponent(/^url\("data:image\/svg\+xml,(.*)"\)$/.exec(image)![1]!);
  const frame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));
  const article = { Id: 'a3', Type: 'P', Label: 'Vanne', Reference: 'V-1' };
  const cards = (
    <>
      <ArticleCard article={article} isDraggable isFavorite onToggleFavorite={() => {}} onAdd={() => {}} hasAddButton />
      <CommentCard comment={{ Id: 'k2', Label: 'Mention' }} onToggleFavorite={() => {}} />
    </>
  );

  it('inside CardIconImages are images in the colour an inline icon takes, with no inline SVG; outside, inline icons', async () => {
    const style = document.createElement('style');
    style.textContent = '.text-base-content { color: rgb(1, 1, 1); } .text-warning { color: rgb(2, 2, 2); } .text-info { color: rgb(3, 3, 3); } .text-error { color: rgb(4, 4, 4); } .text-primary, .text-success, .text-secondary { color: rgb(5, 5, 5); }';
    document.head.append(style);
    try {
      const inline = mount(<div>{cards}</div>);
      expect(inline.querySelectorAll('svg').length).toBe(6);
      let images: Record<string, string> | null = null;
      const view = mount(
        <CardIconImages>
          {cards}
          <CardIconImagesContext.Consumer>
            {(value) => {
              images = value;
              return null;
            }}
          </CardIconImagesContext.Consumer>
        </CardIconImages>,
      );
      await frame();
      // Each icon a card shows, with the stroke and the fill of its image.
      const drawn = [...view.querySelectorAll<HTMLElement>('[data-card-icon]')].map((icon) => {
        const svg = decoded(images![icon.dataset.cardIcon!]!);
        return [icon.dataset.cardIcon, /stroke="([^"]+)"/.exec(svg)?.[1], /<svg[^>]* fill="([^"]+)"/.exec(svg)?.[1]];
      });
      expect(drawn).toEqual([
        ['add', 'rgb(1, 1, 1)', 'none'],
        ['starred', 'rgb(2, 2, 2)', 'rgb(2, 2, 2)'],
        ['grip', 'rgb(1, 1, 1)', 'none'],
        ['type-P', 'rgb(3, 3, 3)', 'none'],
        ['star', 'rgb(1, 1, 1)', 'none'],
        ['type-C', 'rgb(4, 4, 4)', 'none'],
      ]);
      // Only the hidden icons the images are read from are left as SVG.
      expect([...view.querySelectorAll('svg')].every((svg) => svg.closest('[data-type-icon-probes]') !== null)).toBe(true);
      // The grip keeps what the drag code finds it by, and the inline icon's classes.
      expect(view.querySelector('[data-card-grip]')?.className).toBe('card-icon size-4 shrink-0 opacity-40 mt-0.5');
    } finally {
      style.remove();
    }
  });
});
