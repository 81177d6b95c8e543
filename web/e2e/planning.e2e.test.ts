// The technicians' planning in Debian's Chromium against the devserver's demo: the day view and
// its counters, a drag to another technician and hour seen by a second window, an undated
// appointment scheduled from the side panel, drops onto unavailabilities, the two weeks of a
// technician and back, the distances and their chips, a client's name that looks like HTML, the
// counters against the seed and the page's keys, move mode and a locked appointment (also
// through the appointment list's slot search, and one validated elsewhere during move mode), an
// appointment without duration dropped as one hour and then dragged on the calendar as one slot,
// two events side by side in a column and one of them dragged away and back, and the views'
// dialog, open over the page after "Appliquer" and closed by Escape, "Fermer" or "Annuler".
// With VORLANE_SCREENS_DIR set, screenshots of the three views go there.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';
import { waitForStill } from './support/still';

const shots = process.env.VORLANE_SCREENS_DIR;
/** A Monday after the demo's day (2026-01-31): planned work, nothing validated yet. */
const DAY = '2026-02-02';
let workspace: ScreensWorkspace;
let page: Page;

type W = ScreensWindow;

beforeAll(async () => {
  if (shots) mkdirSync(shots, { recursive: true });
  workspace = await openScreensWorkspace();
  page = workspace.page;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

async function openPlanning(p: Page, date = DAY) {
  await p.evaluate(() => (globalThis as W).screens.openTabById('planning'));
  const root = p.locator('[data-planning-page]');
  await root.waitFor();
  await root.locator('[data-planning-header] [data-planning-date] input').fill(date);
  await p.locator('.ec-event.planning-appointment').first().waitFor();
  return root;
}

describe('the day view', () => {
  it('starts with the unassigned column and counts the technicians and the events', async () => {
    const root = await openPlanning(page);
    // The columns and the counter, once both are drawn.
    await expect
      .poll(async () => {
        const labels = await root.locator('.planning-resource-label').allTextContents();
        return [labels[0], (await root.locator('[data-counter="technicians"]').textContent()) === `${labels.length} techniciens`];
      })
      .toEqual(['Sans technicien', true]);
    if (shots) await page.screenshot({ path: path.join(shots, 'planning-day.png') });
    const labels = await root.locator('.planning-resource-label').allTextContents();
    expect(labels[0]).toBe('Sans technicien');
    expect(await root.locator('[data-counter="technicians"]').textContent()).toBe(`${labels.length} techniciens`);
  });
});

/** What the time grid leaves empty under its last row, and the height of one row, in pixels. */
const gridSpace = (root: ReturnType<Page['locator']>) =>
  root.locator('.planning-calendar').evaluate((host) => {
    const body = host.querySelector('.ec-body')!.getBoundingClientRect();
    const row = parseFloat(getComputedStyle(host.querySelector('.ec-main')!).getPropertyValue('--ec-slot-height')) || 0;
    return { empty: Math.round(host.getBoundingClientRect().bottom - body.bottom), row, body: Math.round(body.height) };
  });

describe('the grid fills the page', () => {
  it('the day and the two weeks fill the height the page gives them, at both sizes and after a resize', async () => {
    const root = await openPlanning(page);
    // Filled: less than a row empty under the last one (the rows are whole pixels), never an overflow.
    const filled = async (what: string) => {
      await expect.poll(async () => { const s = await gridSpace(root); return s.empty >= 0 && s.empty < Math.max(s.row, 24) + 4 && s.row > 24; }, { message: what }).toBe(true);
    };
    await filled('day view at 1500x900');
    const at900 = (await gridSpace(root)).body;
    await page.setViewportSize({ width: 1920, height: 1080 });
    await filled('day view at 1920x1080');
    expect((await gridSpace(root)).body).toBeGreaterThan(at900);
    if (shots) {
      await waitForStill(page);
      await page.screenshot({ path: path.join(shots, 'planning-day-1920.png') });
    }
    // The side panel's undated list runs down to the page's bottom as well.
    await root.getByRole('tab', { name: /^Sans date/ }).click();
    const panelBottom = await root.locator('[data-unscheduled-list]').evaluate((el) => Math.round(el.closest('aside, [data-planning-sidebar]')?.getBoundingClientRect().bottom ?? el.getBoundingClientRect().bottom));
    const pageBottom = await root.evaluate((el) => Math.round(el.getBoundingClientRect().bottom));
    expect(pageBottom - panelBottom).toBeLessThan(4);
    await page.setViewportSize({ width: 1500, height: 900 });
    await filled('day view back at 1500x900');
    // One technician: the two weeks.
    await root.locator('.planning-resource-label').nth(1).click();
    await expect.poll(() => root.getAttribute('data-view-mode')).toBe('technicianTwoWeek');
    await filled('two weeks at 1500x900');
    if (shots) {
      await waitForStill(page);
      await page.screenshot({ path: path.join(shots, 'planning-two-weeks-filled.png') });
    }
    await root.locator('.planning-day-header').first().click();
    await expect.poll(() => root.getAttribute('data-view-mode')).toBe('resourceDay');
  });
});

describe('the configurator', () => {
  it('opens over the whole page, the calendar and its day header under its backdrop; the backdrop cancels', async () => {
    const root = await openPlanning(page);
    const header = await root.locator('.ec-header').boundingBox();
    await root.locator('[data-planning-header] button[aria-label="Configurer le planning"]').click();
    const dialog = page.locator('[data-planning-configurator]');
    await dialog.waitFor();
    if (shots) await page.screenshot({ path: path.join(shots, 'planning-configurator.png') });
    // What the pointer finds over the day header, over the calendar and in a corner of the window.
    const points = [
      [header!.x + 10, header!.y + header!.height / 2],
      [header!.x + 10, header!.y + header!.height + 200],
      [5, 895],
    ];
    const hits = await page.evaluate((ps) => ps.map(([x, y]) => {
      const at = document.elementFromPoint(x!, y!);
      return at?.closest('[data-planning-configurator]') ? 'dialog' : at?.hasAttribute('data-dialog-backdrop') ? 'backdrop' : at?.closest('.planning-calendar') ? 'calendar' : String(at?.tagName);
    }), points);
    expect(hits.every((h) => h === 'dialog' || h === 'backdrop'), hits.join(', ')).toBe(true);
    // The calendar keeps its place under the dialog.
    expect((await root.locator('.ec-header').boundingBox())!.y).toBe(header!.y);
    await page.mouse.click(5, 895);
    await dialog.waitFor({ state: 'detached' });
  });

  it('stays open after "Appliquer" over the applied view; Escape, "Fermer" and "Annuler" close it and keep what was applied', async () => {
    const root = await openPlanning(page);
    const calendarView = () => root.locator('.planning-calendar').getAttribute('data-view');
    const open = async () => {
      await root.locator('[data-planning-header] button[aria-label="Configurer le planning"]').click();
      await dialog.waitFor();
    };
    const dialog = page.locator('[data-planning-configurator]');
    await open();
    await dialog.getByRole('button', { name: 'Nouvelle vue' }).click();
    const created = await dialog.locator('li[aria-selected="true"]').getAttribute('data-preset-id');
    await dialog.locator('[data-layout="horizontal"]').check();
    await dialog.locator('[data-apply]').click();
    // The planning under the dialog lays the day out as applied; the dialog is still there.
    await expect.poll(calendarView).toContain('Timeline');
    expect(await dialog.isVisible()).toBe(true);
    expect(await dialog.locator('[data-layout="horizontal"]').isChecked()).toBe(true);
    if (shots) {
      await waitForStill(page);
      await page.screenshot({ path: path.join(shots, 'planning-configurator-applied.png') });
    }
    // Escape cancels: nothing is left unsaved, so the applied view stays in force.
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect(await calendarView()).toContain('Timeline');

    // Back to the built-in view, the test's view deleted, applied: still open; "Fermer" closes.
    await open();
    await dialog.getByRole('option', { name: 'Vue par défaut' }).click();
    await dialog.locator(`li[data-preset-id="${created}"] button[title="Supprimer"]`).click();
    await dialog.locator('[data-apply]').click();
    await expect.poll(calendarView).not.toContain('Timeline');
    await expect.poll(() => dialog.locator(`li[data-preset-id="${created}"]`).count()).toBe(0);
    expect(await dialog.isVisible()).toBe(true);
    await dialog.getByRole('button', { name: 'Fermer' }).click();
    await dialog.waitFor({ state: 'detached' });

    // "Annuler" after an apply closes too, and leaves the planning as applied.
    await open();
    await dialog.locator('[data-apply]').click();
    expect(await dialog.isVisible()).toBe(true);
    await dialog.locator('[data-cancel]').click();
    await dialog.waitFor({ state: 'detached' });
    expect(await calendarView()).not.toContain('Timeline');
  });
});

/** A second browser context signed in as the same user: another dispatcher's window. */
async function openSecondWindow(): Promise<{ page: Page; close: () => Promise<void> }> {
  const stored = await page.evaluate(() => localStorage.getItem('vorlane_auth'));
  const { servers } = workspace;
  const context = await servers.browser.newContext({ locale: 'fr-FR', viewport: { width: 1500, height: 900 } });
  context.setDefaultTimeout(30_000);
  await context.addInitScript(
    ([roots, auth]) => {
      (globalThis as unknown as { __VORLANE_SERVICE_ROOTS__: unknown }).__VORLANE_SERVICE_ROOTS__ = roots;
      if (!localStorage.getItem('vorlane_auth')) localStorage.setItem('vorlane_auth', auth as string);
    },
    [{ businessApiUrl: servers.businessRoot, authApiUrl: servers.authRoot, addressSearchUrl: servers.businessRoot.replace(/api\/$/, 'address/') }, stored] as const,
  );
  const other = await context.newPage();
  await other.goto(`${servers.origin}/e2e/harness/screens.html`);
  await other.getByTestId('workspace').waitFor({ timeout: 90_000 });
  await other.waitForFunction(() => (globalThis as W).screens.sessionReady(), undefined, { timeout: 90_000 });
  return { page: other, close: () => context.close() };
}

const record = (p: Page, endpoint: string, id: string) =>
  p.evaluate(([e, i]) => (globalThis as W).screens.record(e as string, i as string), [endpoint, id] as const);

/** The centre of a technician's column at a time of the day view (the slot labels read the real clock). */
async function slotPoint(p: Page, resourceId: string, time: string): Promise<{ x: number; y: number }> {
  // The labels may be being redrawn (a new view in force, a re-render): asked again until found.
  const found: { point: { x: number; y: number } | null } = { point: null };
  await expect
    .poll(async () => {
      found.point = await slotPointNow(p, resourceId, time).catch(() => null);
      return found.point !== null;
    })
    .toBe(true);
  return found.point!;
}

async function slotPointNow(p: Page, resourceId: string, time: string): Promise<{ x: number; y: number }> {
  const label = await p.locator(`.planning-resource-label[data-resource-id="${resourceId}"]`).boundingBox();
  const rows = await p.locator('.ec-body .ec-sidebar time').evaluateAll((nodes) =>
    nodes.map((n) => ({ text: (n.lastChild?.lastChild ?? n.lastChild)?.textContent ?? '', top: n.parentElement!.getBoundingClientRect().top })),
  );
  const [hour, minutes] = time.split(':');
  const hourAway = (d: number) => rows.find((r) => r.text === `${String(Number(hour) + d).padStart(2, '0')}:${minutes}`);
  const box = rows.find((r) => r.text === time);
  // An hour's height, from the next hour's label (the previous one's before the folded lunch).
  const after = hourAway(1);
  const before = hourAway(-1);
  const hourHeight = after && box ? after.top - box.top : before && box ? box.top - before.top : 0;
  // An hour's label is drawn centred on its line: the hour starts half a row below the label's top.
  if (box && hourHeight > 0 && label) return { x: label.x + label.width / 2, y: box.top + hourHeight / 2 + 6 };
  throw new Error(`no time label ${time}`);
}

async function drag(p: Page, from: { x: number; y: number }, to: { x: number; y: number }) {
  await p.mouse.move(from.x, from.y);
  await p.mouse.down();
  await p.mouse.move(from.x + 10, from.y + 10, { steps: 4 });
  await p.mouse.move(to.x, to.y, { steps: 12 });
  await p.mouse.up();
}

describe('moves', () => {
  it('a drag to another technician and hour sends one PATCH and the other window shows it after the hub event', async () => {
    const root = await openPlanning(page);
    const second = await openSecondWindow();
    try {
      await openPlanning(second.page);
      const ids = await page.locator('[data-event-id]').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!));
      const movable = ids.find((id) => id.split('#').length === 2)!;
      const appointmentId = movable.split('#')[0]!;
      const before = (await record(page, 'appointment', appointmentId))!;
      const technicians = await root.locator('.planning-resource-label').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.resourceId!));
      const target = technicians.find((t) => t !== '__unassigned__' && t !== before.TechnicianId)!;
      await workspace.clearRequestLog();
      const box = (await page.locator(`[data-event-id="${movable}"]`).boundingBox())!;
      await drag(page, { x: box.x + box.width / 2, y: box.y + 8 }, await slotPoint(page, target, '10:00'));
      await expect.poll(async () => (await workspace.requestLog()).filter((r) => r.method === 'PATCH').length).toBe(1);
      const patch = (await workspace.requestLog()).find((r) => r.method === 'PATCH')! as unknown as { body: string; headers: Record<string, string>; path: string };
      const sent = JSON.parse(patch.body) as Record<string, unknown>[];
      expect(sent[0]).toMatchObject({ Id: appointmentId, TechnicianId: target, StartDatetime: `${DAY}T10:00:00` });
      expect(Object.keys(sent[0]!)).toEqual(expect.arrayContaining(['StartDatetime', 'EndDatetime', 'TechnicianId']));
      expect(patch.headers['X-SignalR-ConnectionId']).toBeTruthy();
      // The other window draws the appointment in its new column once the hub tells it.
      await expect.poll(async () => (await record(second.page, 'appointment', appointmentId))?.TechnicianId).toBe(target);
      await expect.poll(async () => (await record(second.page, 'appointment', appointmentId))?.StartDatetime).toBe(`${DAY}T10:00:00`);
      const column = (await second.page.locator(`.planning-resource-label[data-resource-id="${target}"]`).boundingBox())!;
      await expect
        .poll(async () => {
          const b = await second.page.locator(`[data-event-id="${movable}"]`).boundingBox();
          return b !== null && b.x + b.width / 2 > column.x && b.x + b.width / 2 < column.x + column.width;
        })
        .toBe(true);
    } finally {
      await second.close();
    }
  });
});

describe('the gesture cursor', () => {
  it('is the gesture\'s over the whole calendar while a drag or a resize lasts, and the calendar keeps its classes', async () => {
    await openPlanning(page);
    const ids = await appointmentEvents(page);
    const [movable, other] = ids.filter((id) => id.split('#').length === 2);
    // Points of an empty slot of the grid, a column label, another event and its resize handle: the
    // cursor shown there is that of the topmost element at the point.
    const points = await page.evaluate((otherId) => {
      const centre = (el: Element) => {
        const r = el.getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
      };
      const event = document.querySelector(`[data-event-id="${otherId}"]`)!;
      let slot: { x: number; y: number } | null = null;
      for (const day of document.querySelectorAll('.ec-body .ec-day')) {
        const r = day.getBoundingClientRect();
        for (let y = r.y + 4; y < r.bottom && !slot; y += 10) {
          const x = r.x + r.width / 2;
          if (document.elementFromPoint(x, y) === day) slot = { x, y };
        }
        if (slot) break;
      }
      return { slot: slot!, label: centre(document.querySelector('.planning-resource-label')!), event: centre(event), resizer: centre(event.querySelector('.ec-resizer')!) };
    }, other!);
    const cursors = () =>
      page.evaluate((at) => {
        const seen = ({ x, y }: { x: number; y: number }) => {
          const top = document.elementFromPoint(x, y);
          return top ? getComputedStyle(top).cursor : 'none';
        };
        return {
          calendarClass: document.querySelector('.planning-calendar > .ec')!.className,
          slot: seen(at.slot),
          label: seen(at.label),
          event: seen(at.event),
          resizer: seen(at.resizer),
        };
      }, points);
    const atRest = await cursors();
    expect(atRest).toMatchObject({ slot: 'auto', label: 'pointer', event: 'pointer', resizer: 'ns-resize' });
    const box = (await page.locator(`[data-event-id="${movable}"]`).boundingBox())!;
    const cases = [
      ['a drag', { x: box.x + box.width / 2, y: box.y + 8 }, 'pointer'],
      ['a resize', { x: box.x + box.width / 2, y: box.y + box.height - 2 }, 'ns-resize'],
    ] as const;
    for (const [gesture, from, cursor] of cases) {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(from.x + 4, from.y + 12, { steps: 4 });
      await expect.poll(async () => (await cursors()).slot, { message: gesture }).toBe(cursor);
      expect(await cursors(), gesture).toEqual({ calendarClass: atRest.calendarClass, slot: cursor, label: cursor, event: cursor, resizer: cursor });
      // Back where it started: nothing changes, and the cursors are those at rest again.
      await page.mouse.move(from.x, from.y, { steps: 4 });
      await page.mouse.up();
      await expect.poll(cursors, { message: gesture }).toEqual(atRest);
    }
  });

  it('lets the wheel scroll the grid during a drag, under the element that shows its cursor', async () => {
    // A window low enough for the grid's hours to scroll.
    const size = page.viewportSize()!;
    await page.setViewportSize({ width: size.width, height: 480 });
    try {
      await openPlanning(page);
      const ids = await appointmentEvents(page);
      const movable = ids.filter((id) => id.split('#').length === 2)[0]!;
      const event = page.locator(`[data-event-id="${movable}"]`);
      await event.scrollIntoViewIfNeeded();
      const box = (await event.boundingBox())!;
      const from = { x: box.x + box.width / 2, y: box.y + 8 };
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(from.x + 4, from.y + 12, { steps: 4 });
      await page.locator('.planning-gesture-cover').waitFor({ state: 'visible' });
      // The grid's scroller: the element holding the event that scrolls on the vertical axis.
      const scrolled = () =>
        page.evaluate((id) => {
          let el = document.querySelector(`[data-event-id="${id}"]`) as Element | null;
          for (; el; el = el.parentElement) if (el.scrollHeight > el.clientHeight + 1 && /auto|scroll/.test(getComputedStyle(el).overflowY)) return el.scrollTop;
          return null;
        }, movable);
      const before = await scrolled();
      expect(before).not.toBeNull();
      const delta = before! > 0 ? -60 : 60;
      await page.mouse.wheel(0, delta);
      await expect.poll(scrolled).not.toBe(before);
      await page.mouse.wheel(0, -delta);
      await expect.poll(scrolled).toBe(before);
      await page.mouse.move(from.x, from.y, { steps: 4 });
      await page.mouse.up();
      await page.locator('.planning-gesture-cover').waitFor({ state: 'hidden' });
    } finally {
      await page.setViewportSize(size);
    }
  });

  it('drops at the slot under the pointer when the wheel scrolled the grid during the drag', async () => {
    const size = page.viewportSize()!;
    await page.setViewportSize({ width: size.width, height: 480 });
    try {
      const root = await openPlanning(page);
      const ids = await appointmentEvents(page);
      const movable = ids.filter((id) => id.split('#').length === 2)[1]!;
      const appointmentId = movable.split('#')[0]!;
      const before = (await record(page, 'appointment', appointmentId))!;
      const blocked = await unavailableTechnician(page);
      const technicians = await root.locator('.planning-resource-label').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.resourceId!));
      const target = technicians.find((t) => t !== '__unassigned__' && t !== before.TechnicianId && t !== blocked)!;
      const event = page.locator(`[data-event-id="${movable}"]`);
      await event.scrollIntoViewIfNeeded();
      const box = (await event.boundingBox())!;
      const from = { x: box.x + box.width / 2, y: box.y + 8 };
      await workspace.clearRequestLog();
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(from.x + 4, from.y + 12, { steps: 4 });
      await page.locator('.planning-gesture-cover').waitFor({ state: 'visible' });
      const main = page.locator('.planning-calendar .ec-main');
      const scrollTop = () => main.evaluate((el) => el.scrollTop);
      const top = await scrollTop();
      await page.mouse.wheel(0, top > 0 ? -90 : 90);
      await expect.poll(scrollTop).not.toBe(top);
      // A whole hour in the middle of the rows now in view, on the target's column.
      const time = await page.evaluate(() => {
        const band = document.querySelector('.planning-calendar .ec-main')!.getBoundingClientRect();
        const hours = [...document.querySelectorAll('.ec-body .ec-sidebar time')]
          .map((n) => ({ text: (n.lastChild?.lastChild ?? n.lastChild)?.textContent ?? '', top: n.parentElement!.getBoundingClientRect().top }))
          .filter((r) => /^\d\d:00$/.test(r.text) && r.top > band.top + 60 && r.top < band.bottom - 60);
        return hours[Math.floor(hours.length / 2)]?.text ?? null;
      });
      expect(time).not.toBeNull();
      const to = await slotPointNow(page, target, time!);
      await page.mouse.move(to.x, to.y, { steps: 8 });
      await page.mouse.up();
      await expect.poll(async () => (await patches()).length).toBe(1);
      const sent = JSON.parse((await patches())[0]!.body) as Record<string, unknown>[];
      expect(sent[0]).toMatchObject({ Id: appointmentId, TechnicianId: target, StartDatetime: `${DAY}T${time}:00` });
    } finally {
      await page.setViewportSize(size);
    }
  });
});

/** The technician whose column holds an unavailability on the day shown. */
async function unavailableTechnician(p: Page): Promise<string> {
  const box = (await p.locator('[data-event-id^="unavail-"]').first().boundingBox())!;
  const columns = await p.locator('.planning-resource-label').evaluateAll((nodes) =>
    nodes.map((n) => ({ id: (n as HTMLElement).dataset.resourceId!, ...(n as HTMLElement).getBoundingClientRect().toJSON() })),
  );
  const x = box.x + box.width / 2;
  return columns.find((c) => x > c.x && x < c.x + c.width)!.id;
}

const patches = async () => (await workspace.requestLog()).filter((r) => r.method === 'PATCH');

/**
 * In move mode on a validated appointment: a click on another technician's 09:00 slot toasts the
 * lock and is refused before anything changed (the record as it was, nothing sent, move mode left).
 */
async function clickSlotRefusedAsValidated(appointmentId: string, before: Record<string, unknown>) {
  const technicians = await page.locator('[data-planning-page] .planning-resource-label').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.resourceId!));
  const target = technicians.find((t) => t !== '__unassigned__' && t !== before.TechnicianId)!;
  const at = await slotPoint(page, target, '09:00');
  await workspace.clearRequestLog();
  await page.mouse.move(at.x, at.y, { steps: 3 });
  await page.mouse.click(at.x, at.y);
  const toast = page.getByRole('dialog').filter({ hasText: 'Rendez-vous validé' });
  await toast.waitFor();
  const after = (await record(page, 'appointment', appointmentId))!;
  expect([after.StartDatetime, after.TechnicianId]).toEqual([before.StartDatetime, before.TechnicianId]);
  await page.locator('.planning-move-mode').waitFor({ state: 'detached' });
  await toast.getByRole('button', { name: 'OK' }).click();
  await toast.waitFor({ state: 'detached' });
  expect(await patches()).toHaveLength(0);
}

/** The ids of the appointment events drawn (not the unavailabilities nor the shaded hours). */
const appointmentEvents = (p: Page) => p.locator('.ec-event.planning-appointment').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!));

describe('the appointments to be dated and the unavailabilities', () => {
  it('a card dropped onto a free slot is dated, one dropped onto an unavailability and a drag there change nothing', async () => {
    const root = await openPlanning(page);
    const tab = page.locator('[data-sidebar-tab="unscheduled"]');
    await tab.click();
    await expect.poll(() => tab.textContent()).toContain('Sans date (25)');
    const busy = await unavailableTechnician(page);
    const technicians = await root.locator('.planning-resource-label').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.resourceId!));
    const free = technicians.find((t) => t !== '__unassigned__' && t !== busy)!;
    const card = page.locator('[data-unscheduled-list] .cursor-grab').first();
    // Onto the unavailability first: nothing is sent.
    await workspace.clearRequestLog();
    let from = (await card.boundingBox())!;
    await drag(page, { x: from.x + 20, y: from.y + 20 }, await slotPoint(page, busy, '15:00'));
    expect(await patches()).toHaveLength(0);
    await expect.poll(() => tab.textContent()).toContain('Sans date (25)');
    // Onto a free slot: one change, dated, and the count goes down. It is the first change
    // logged, and the only one: the drop onto the unavailability sent none before it.
    from = (await card.boundingBox())!;
    await drag(page, { x: from.x + 20, y: from.y + 20 }, await slotPoint(page, free, '16:00'));
    await expect.poll(async () => (await patches()).length).toBe(1);
    const sent = JSON.parse((await patches())[0]!.body) as Record<string, unknown>[];
    expect(sent[0]).toMatchObject({ TechnicianId: free, StartDatetime: `${DAY}T16:00:00` });
    await expect.poll(() => tab.textContent()).toContain('Sans date (24)');
    expect(await patches()).toHaveLength(1);
    // An appointment dragged onto the unavailability goes back where it was.
    const ids = await page.locator('[data-event-id]').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!));
    const movable = ids.find((id) => id.split('#').length === 2 && !id.startsWith('unavail-'))!;
    const before = (await record(page, 'appointment', movable.split('#')[0]!))!;
    await workspace.clearRequestLog();
    const box = (await page.locator(`[data-event-id="${movable}"]`).boundingBox())!;
    await drag(page, { x: box.x + box.width / 2, y: box.y + 8 }, await slotPoint(page, busy, '15:00'));
    await page.waitForTimeout(1000);
    expect(await patches()).toHaveLength(0);
    const after = (await record(page, 'appointment', movable.split('#')[0]!))!;
    expect([after.StartDatetime, after.TechnicianId]).toEqual([before.StartDatetime, before.TechnicianId]);
    await page.locator('[data-sidebar-tab="info"]').click();
  });
});

describe('an appointment without duration', () => {
  it('is dropped as one hour: refused half an hour before an unavailability, dated an hour before; on the calendar it drags as one slot', async () => {
    const root = await openPlanning(page);
    const tab = page.locator('[data-sidebar-tab="unscheduled"]');
    await tab.click();
    await page.locator('[data-unscheduled-list] .cursor-grab').first().waitFor();
    const busy = await unavailableTechnician(page);
    const technicians = await root.locator('.planning-resource-label').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.resourceId!));
    const free = technicians.filter((t) => t !== '__unassigned__' && t !== busy)[1]!;
    // An undated card of the side panel whose Duration is zero.
    const cards = await page.locator('[data-unscheduled-list] .cursor-grab').allTextContents();
    const zero = await page.evaluate((shown) => {
      const s = (globalThis as W).screens;
      return s
        .ids('appointment')
        .map((id) => s.record('appointment', id)!)
        .find((a) => !a.StartDatetime && a.Duration === '00:00:00' && !a.EndDatetime && shown.some((c) => c.includes(String(a.AppointmentNumber))));
    }, cards);
    expect(zero).toBeTruthy();
    const id = String(zero!.Id);
    const card = page.locator('[data-unscheduled-list] .cursor-grab', { hasText: String(zero!.AppointmentNumber) }).first();
    // The technician is away from 16:00 to 17:00 that day.
    await workspace.create('technicianUnavailability', { TechnicianId: free, StartDatetime: `${DAY}T16:00:00`, EndDatetime: `${DAY}T17:00:00` });
    await expect.poll(() => page.evaluate((t) => (globalThis as W).screens.rows('technicianUnavailability', 'TechnicianId', t), free)).toBeGreaterThan(0);
    await workspace.clearRequestLog();
    const three = await slotPoint(page, free, '15:00');
    const four = await slotPoint(page, free, '16:00');
    // 15:30: an hour from there reaches into the unavailability. The drop is judged at the pointer's release.
    let from = (await card.boundingBox())!;
    await drag(page, { x: from.x + 20, y: from.y + 20 }, { x: three.x, y: (three.y + four.y) / 2 });
    expect((await record(page, 'appointment', id))!.StartDatetime ?? null).toBe(zero!.StartDatetime ?? null);
    expect(await page.evaluate((i) => (globalThis as W).screens.isChanged('appointment', i), id)).toBe(false);
    // 15:00: the hour ends as the unavailability starts.
    from = (await card.boundingBox())!;
    await drag(page, { x: from.x + 20, y: from.y + 20 }, three);
    await expect.poll(async () => (await patches()).length).toBe(1);
    const sent = JSON.parse((await patches())[0]!.body) as Record<string, unknown>[];
    expect(sent).toHaveLength(1);
    expect(sent[0]).toMatchObject({ Id: id, TechnicianId: free, StartDatetime: `${DAY}T15:00:00` });
    // Drawn in the technician's column, at 15:00.
    const column = (await page.locator(`.planning-resource-label[data-resource-id="${free}"]`).boundingBox())!;
    await expect
      .poll(async () => {
        const b = await page.locator(`[data-event-id="${id}#${DAY}"]`).boundingBox();
        return b !== null && b.x + b.width / 2 > column.x && b.x + b.width / 2 < column.x + column.width && b.y < three.y && b.y + b.height > three.y;
      })
      .toBe(true);
    expect(await card.count()).toBe(0);
    // On the calendar it is an event one slot long, and a drag of it is judged by that end (the
    // hour is the side panel's rule, for a card that has no end yet): moved to 15:30, it ends as
    // the unavailability starts and is saved there.
    await workspace.clearRequestLog();
    const drawn = (await page.locator(`[data-event-id="${id}#${DAY}"]`).boundingBox())!;
    const halfHour = (four.y - three.y) / 2;
    await drag(page, { x: drawn.x + drawn.width / 2, y: drawn.y + 4 }, { x: drawn.x + drawn.width / 2, y: drawn.y + 4 + halfHour });
    await expect.poll(async () => (await patches()).length).toBe(1);
    const moved = JSON.parse((await patches())[0]!.body) as Record<string, unknown>[];
    expect(moved[0]).toMatchObject({ Id: id, StartDatetime: `${DAY}T15:30:00` });
    await page.locator('[data-sidebar-tab="info"]').click();
  });
});

describe('record texts', () => {
  it("a client's name that looks like HTML shows as typed on the event and in its tooltip", async () => {
    const dialogs: string[] = [];
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      void d.dismiss();
    });
    await openPlanning(page);
    const ids = await page.locator('[data-event-id]').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!));
    const eventId = ids.find((id) => id.split('#').length === 2 && !id.startsWith('unavail-'))!;
    const appointment = (await record(page, 'appointment', eventId.split('#')[0]!))!;
    const site = (await record(page, 'siteClient', String(appointment.SiteClientId)))!;
    const client = (await record(page, 'client', String(site.ClientId)))!;
    const name = '<img src=x onerror=alert(1)>';
    await page.evaluate(
      ([c, n]) => {
        const s = (globalThis as W).screens;
        if (c.LegalEntityId) s.update('legalEntity', String(c.LegalEntityId), { Name: n });
        else s.update('physicalEntity', String(c.PhysicalEntityId), { LastName: n, FirstName: '' });
      },
      [client, name] as const,
    );
    const event = page.locator(`[data-event-id="${eventId}"]`);
    await expect.poll(() => event.textContent()).toContain(name);
    expect(await event.locator('img').count()).toBe(0);
    await event.hover();
    await expect.poll(() => event.getAttribute('title')).toContain(name);
    expect(dialogs).toEqual([]);
  });
});

describe('distances', () => {
  it('shows the road distance and time from the selected appointment, and says when the routing service fails', async () => {
    const root = await openPlanning(page);
    const ids = await page.locator('[data-event-id]').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!));
    const events = ids.filter((id) => id.split('#').length === 2 && !id.startsWith('unavail-'));
    await root.locator('[data-distances-toggle]').click();
    await page.locator(`[data-event-id="${events[0]}"]`).click();
    const chips = page.locator('[data-travel]');
    await expect.poll(() => chips.count()).toBeGreaterThan(0);
    const texts = await chips.allTextContents();
    for (const text of texts) expect(text).toMatch(/^(\d+,\d km · (\d+ min|\d+ h( \d{2})?)|Pas de GPS|> \d+ km)$/);
    expect(texts.some((text) => / km · /.test(text))).toBe(true);
    if (shots) {
      await waitForStill(page);
      await page.screenshot({ path: path.join(shots, 'planning-distances.png') });
    }
    await workspace.hook('route-outcome', { route: 'maps/valhalla/sources_to_targets', status: 503 });
    try {
      // Another day: pairs not asked yet, the selected appointment still the origin.
      await root.locator('[data-planning-header] [data-planning-date] input').fill('2026-02-04');
      const message = page.getByText("Distances indisponibles : le service d'itinéraires ne répond pas.");
      await expect.poll(() => message.count()).toBeGreaterThan(0);
      await page.getByRole('button', { name: 'OK' }).click();
    } finally {
      await workspace.hook('route-outcome', { route: 'maps/valhalla/sources_to_targets', status: 0 });
    }
  });
});

// Before any test that leaves an appointment change pending: Ctrl+S saves them all.
describe('the selection', () => {
  it('is drawn on the event in place: its element is kept when it is selected and when that is cleared', async () => {
    await openPlanning(page);
    // Not the first one, which the next test clicks (two clicks close together open its sheet).
    const id = (await appointmentEvents(page)).filter((i) => i.split('#').length === 2).at(-1)!;
    const event = page.locator(`[data-event-id="${id}"]`);
    // A mark on the element drawn now: an element drawn anew in its place would not carry it.
    await event.evaluate((el) => el.setAttribute('data-test-mark', ''));
    const state = () => event.evaluate((el) => [el.classList.contains('planning-selected'), el.hasAttribute('data-test-mark')]);
    await event.click();
    await expect.poll(state).toEqual([true, true]);
    await page.keyboard.press('Escape');
    await expect.poll(state).toEqual([false, true]);
    // Past the double-click window before the next test's clicks.
    await page.waitForTimeout(400);
  });
});

describe('the counters and the keys', () => {
  it('counts the events of the day as seeded; Escape clears the selection, Delete marks it, Ctrl+S saves', async () => {
    const root = await openPlanning(page);
    // One event per appointment of the day and one per support technician, as the server seeded them
    // (also those of a technician without a column, counted but not drawn).
    const seeded = await page.evaluate((day) => {
      const s = (globalThis as W).screens;
      return s
        .ids('appointment')
        .filter((id) => String(s.record('appointment', id)?.StartDatetime ?? '').startsWith(day) && !s.isDeleted('appointment', id))
        .reduce((n, id) => n + 1 + s.rows('interventionSupportTechnician', 'AppointmentId', id), 0);
    }, DAY);
    await expect.poll(() => root.locator('[data-counter="appointments"]').textContent()).toBe(`${seeded} RDV`);
    const drawn = await appointmentEvents(page);
    expect(drawn.length).toBeGreaterThan(0);
    expect(drawn.length).toBeLessThanOrEqual(seeded);
    // One that may be deleted (the validated one of the test before may not).
    const movable = await page.locator('.ec-event.planning-appointment.ec-draggable').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!));
    const eventId = movable.find((id) => id.split('#').length === 2)!;
    const appointmentId = eventId.split('#')[0]!;
    await page.locator(`[data-event-id="${eventId}"]`).click();
    await page.locator('[data-info-tab]').waitFor();
    await page.keyboard.press('Escape');
    await page.locator('[data-info-empty]').waitFor();
    // Past the double-click window, or the second click opens the sheet.
    await page.waitForTimeout(400);
    await page.locator(`[data-event-id="${eventId}"]`).click();
    await page.locator('[data-info-tab]').waitFor();
    await page.keyboard.press('Delete');
    await expect.poll(() => page.evaluate((id) => (globalThis as W).screens.isDeleted('appointment', id), appointmentId)).toBe(true);
    await expect.poll(() => page.locator(`[data-event-id="${eventId}"] .planning-event-deleted`).count()).toBe(1);
    await workspace.clearRequestLog();
    await page.keyboard.press('Control+s');
    await expect.poll(async () => (await workspace.requestLog()).filter((r) => r.method === 'DELETE' && r.path.includes('appointment')).length).toBe(1);
    await expect.poll(() => page.locator(`[data-event-id="${eventId}"]`).count()).toBe(0);
  });
});

describe('the unassigned column', () => {
  it('a drag there empties the technician, a double click on one of its empty slots opens a new appointment at that start', async () => {
    await openPlanning(page);
    const ids = await page.locator('[data-event-id]').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!));
    const movable = ids.find((id) => id.split('#').length === 2 && !id.startsWith('unavail-') && !id.includes('__'))!;
    const appointmentId = movable.split('#')[0]!;
    await workspace.clearRequestLog();
    const box = (await page.locator(`[data-event-id="${movable}"]`).boundingBox())!;
    await drag(page, { x: box.x + box.width / 2, y: box.y + 8 }, await slotPoint(page, '__unassigned__', '11:00'));
    await expect.poll(async () => (await patches()).length).toBe(1);
    const sent = JSON.parse((await patches())[0]!.body) as Record<string, unknown>[];
    expect(sent[0]).toMatchObject({ Id: appointmentId, TechnicianId: null, StartDatetime: `${DAY}T11:00:00` });

    const before = new Set(await page.evaluate(() => (globalThis as W).screens.ids('appointment')));
    const at = await slotPoint(page, '__unassigned__', '16:00');
    await page.mouse.dblclick(at.x, at.y);
    await expect
      .poll(async () => {
        const now = await page.evaluate(() => (globalThis as W).screens.ids('appointment'));
        const fresh = now.filter((id) => !before.has(id));
        return fresh.length === 1 ? await record(page, 'appointment', fresh[0]!) : null;
      })
      .toMatchObject({ StartDatetime: `${DAY}T16:00:00` });
    const fresh = (await page.evaluate(() => (globalThis as W).screens.ids('appointment'))).filter((id) => !before.has(id));
    expect((await record(page, 'appointment', fresh[0]!))?.TechnicianId ?? null).toBeNull();
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).not.toBe('planning');
  });
});

describe('move mode and locks', () => {
  it('places the selected appointment at the next click, on another day, and the other window loads it by Id after the hub event', async () => {
    const OTHER_DAY = '2026-02-04';
    const root = await openPlanning(page, OTHER_DAY);
    const second = await openSecondWindow();
    try {
      await openPlanning(second.page);
      const ids = await page.locator('.ec-event.planning-appointment.ec-draggable').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!));
      const eventId = ids.find((id) => id.split('#').length === 2)!;
      const appointmentId = eventId.split('#')[0]!;
      await page.locator(`[data-event-id="${eventId}"]`).click();
      await page.locator('[data-move-mode]').click();
      await root.locator('[data-planning-header] [data-planning-date] input').fill(DAY);
      await page.locator('.ec-event.planning-appointment').first().waitFor();
      const technicians = await root.locator('.planning-resource-label').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.resourceId!));
      const at = await slotPoint(page, technicians[1]!, '10:00');
      await workspace.clearRequestLog();
      await page.mouse.move(at.x, at.y, { steps: 3 });
      // The ghost follows the pointer, inside the column.
      const ghost = page.locator('[data-move-ghost]');
      await expect.poll(() => ghost.isVisible()).toBe(true);
      const box = (await ghost.boundingBox())!;
      expect(box.y).toBeLessThanOrEqual(at.y);
      expect(box.y + box.height).toBeGreaterThan(at.y);
      await page.mouse.click(at.x, at.y);
      await expect.poll(async () => (await patches()).length).toBe(1);
      const sent = JSON.parse((await patches())[0]!.body) as Record<string, unknown>[];
      expect(sent[0]).toMatchObject({ Id: appointmentId, TechnicianId: technicians[1], StartDatetime: `${DAY}T10:00:00` });
      expect(await ghost.count()).toBe(0);
      // The other window did not hold it: it asks for it by Id once the hub tells it, then draws it.
      await expect
        .poll(async () => (await workspace.requestLog()).some((r) => r.method === 'POST' && r.path.includes('appointment') && r.body.includes(appointmentId) && !r.path.includes('sync')))
        .toBe(true);
      await expect.poll(() => second.page.locator(`[data-event-id="${appointmentId}#${DAY}"]`).count()).toBe(1);
    } finally {
      await second.close();
    }
  });

  it('a validated appointment does not drag, and its move is refused with its reason', async () => {
    await openPlanning(page);
    const ids = await appointmentEvents(page);
    const eventId = ids.find((id) => id.split('#').length === 2)!;
    const appointmentId = eventId.split('#')[0]!;
    await page.evaluate((id) => (globalThis as W).screens.update('appointment', id, { Validated: true }), appointmentId);
    const event = page.locator(`[data-event-id="${eventId}"]`);
    await expect.poll(() => event.getAttribute('class')).not.toContain('ec-draggable');
    const before = (await record(page, 'appointment', appointmentId))!;
    await workspace.clearRequestLog();
    const box = (await event.boundingBox())!;
    await drag(page, { x: box.x + box.width / 2, y: box.y + 8 }, { x: box.x + box.width * 1.5, y: box.y + 120 });
    await page.waitForTimeout(800);
    expect(await patches()).toHaveLength(0);
    expect((await record(page, 'appointment', appointmentId))!.StartDatetime).toBe(before.StartDatetime);
    // Selected, its move button is disabled with the panel read-only.
    await event.click();
    await expect.poll(() => page.locator('[data-move-mode]').isDisabled()).toBe(true);
    await page.keyboard.press('Escape');
  });

  it('"Rechercher un créneau dans le planning" on a validated appointment: the click on a slot toasts its lock reason and writes nothing', async () => {
    // From the appointment list: its first appointment, validated, the one selected.
    await page.evaluate(() => (globalThis as W).screens.openTabById('appointments'));
    const list = page.locator('[data-testid="generic-list-page"][data-endpoint="appointment"]');
    const row = list.locator('td[data-item-id]').first();
    await row.waitFor();
    const appointmentId = (await row.getAttribute('data-item-id'))!;
    await expect.poll(() => record(page, 'appointment', appointmentId)).toBeTruthy();
    const before = (await record(page, 'appointment', appointmentId))!;
    await page.evaluate((id) => (globalThis as W).screens.update('appointment', id, { Validated: true }), appointmentId);
    await row.click();
    await list.locator('[data-action-id="searchSlot"] button').click();
    // The planning opens on it in move mode.
    await expect.poll(() => page.evaluate(() => (globalThis as W).screens.activeTabId())).toBe('planning');
    await page.locator('.planning-move-mode').waitFor();
    await clickSlotRefusedAsValidated(appointmentId, before);
    await page.evaluate(([id, v]) => (globalThis as W).screens.update('appointment', id as string, { Validated: v }), [appointmentId, before.Validated ?? false] as const);
  });

  it('an appointment validated elsewhere while move mode is on: the hub brings the lock, the click on a slot toasts it and writes nothing', async () => {
    await openPlanning(page);
    const ids = await page.locator('.ec-event.planning-appointment.ec-draggable').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!));
    const eventId = ids.find((id) => id.split('#').length === 2)!;
    const appointmentId = eventId.split('#')[0]!;
    const before = (await record(page, 'appointment', appointmentId))!;
    await page.locator(`[data-event-id="${eventId}"]`).click();
    await page.locator('[data-move-mode]').click();
    await page.locator('.planning-move-mode').waitFor();
    // Validated on the server by another session: this page learns it from the hub only.
    await workspace.hook('act-as', { userId: workspace.userId, entity: 'appointment', method: 'PATCH', body: [{ Id: appointmentId, Validated: true }] });
    await expect.poll(async () => (await record(page, 'appointment', appointmentId))?.Validated).toBe(true);
    await clickSlotRefusedAsValidated(appointmentId, before);
    await workspace.hook('act-as', { userId: workspace.userId, entity: 'appointment', method: 'PATCH', body: [{ Id: appointmentId, Validated: false }] });
    await expect.poll(async () => (await record(page, 'appointment', appointmentId))?.Validated).toBe(false);
  });
});

describe('distance chips', () => {
  it('reads the road distance of a pair 10 km apart, no GPS, beyond the range, and never an older answer', async () => {
    const root = await openPlanning(page);
    const toggle = root.locator('[data-distances-toggle]');
    if ((await toggle.getAttribute('aria-pressed')) !== 'true') await toggle.click();
    const drawn = (await appointmentEvents(page)).filter((id) => id.split('#').length === 2);
    const withAddress = await page.evaluate((ids) => {
      const s = (globalThis as W).screens;
      return ids.map((eventId) => {
        const a = s.record('appointment', eventId.split('#')[0]!);
        const link = a?.SiteClientId ? s.record('siteClient', String(a.SiteClientId)) : null;
        const site = link?.SiteId ? s.record('site', String(link.SiteId)) : null;
        return { eventId, address: site?.AddressId ? String(site.AddressId) : null };
      });
    }, drawn);
    const distinct = [...new Map(withAddress.filter((e) => e.address).map((e) => [e.address, e])).values()];
    expect(distinct.length).toBeGreaterThanOrEqual(3);
    const [origin, near, other] = distinct as { eventId: string; address: string }[];
    const place = (address: string, latitude: number, longitude: number) =>
      page.evaluate(([id, lat, lon]) => (globalThis as W).screens.update('address', id as string, { Latitude: lat, Longitude: lon }), [address, latitude, longitude] as const);
    // 10 km along a meridian: 10 / 6371 radians.
    await place(origin!.address, 45, 5);
    await place(near!.address, 45 + (10 / 6371) * (180 / Math.PI), 5);
    await place(other!.address, 0, 0);
    const chip = (eventId: string) => page.locator(`[data-event-id="${eventId}"] [data-travel]`);
    await page.locator(`[data-event-id="${origin!.eventId}"]`).click();
    await expect.poll(() => chip(near!.eventId).textContent()).toBe('13,0 km · 13 min');
    await expect.poll(() => chip(other!.eventId).textContent()).toBe('Pas de GPS');
    await place(other!.address, 52, 5);
    await expect.poll(() => chip(other!.eventId).textContent()).toBe('> 400 km');

    // A slow answer for another origin, overtaken by a new selection: its chips never show.
    await place(near!.address, 45.2, 5);
    await workspace.clearRequestLog();
    await workspace.hook('travel-matrix', { delayMs: 2500 });
    const slow = page.waitForRequest((r) => r.url().includes('sources_to_targets'));
    await page.locator(`[data-event-id="${near!.eventId}"]`).click();
    await expect.poll(async () => (await workspace.requestLog()).some((r) => r.path.includes('sources_to_targets'))).toBe(true);
    await workspace.hook('travel-matrix', {});
    await place(near!.address, 45.3, 5);
    await page.locator(`[data-event-id="${origin!.eventId}"]`).click();
    await expect.poll(() => chip(near!.eventId).textContent()).toMatch(/^\d+,\d km · /);
    const shown = await chip(near!.eventId).textContent();
    // The slow answer in, read and two frames drawn after it: its chips did not replace these.
    await (await (await slow).response())?.finished();
    await page.evaluate(() => new Promise<void>((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))));
    expect(await chip(near!.eventId).textContent()).toBe(shown);
    await page.keyboard.press('Escape');
    await toggle.click();
  });
});

describe('events side by side', () => {
  it('two at the same hour share their column; one dragged is drawn faded where it was, and once away it leaves the other the whole column', async () => {
    // A day of its own: the seeded days keep their counts.
    const SIDE_DAY = '2026-03-04';
    const root = await openPlanning(page);
    const date = root.locator('[data-planning-header] [data-planning-date] input');
    // Two copies of a seeded appointment that moves and saves, at 09:00-10:00 in one technician's column.
    const source = await page.locator('.ec-event.planning-appointment.ec-draggable:not(.planning-invalid)').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!).find((id) => id.split('#').length === 2)!);
    await date.fill(SIDE_DAY);
    await expect.poll(() => page.locator('.ec-event.planning-appointment').count()).toBe(0);
    await expect.poll(() => root.locator('.planning-resource-label').count()).toBeGreaterThan(2);
    const busy = (await page.locator('[data-event-id^="unavail-"]').count()) > 0 ? await unavailableTechnician(page) : null;
    const technicians = await root.locator('.planning-resource-label').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.resourceId!));
    const [home, away] = technicians.filter((t) => t !== '__unassigned__' && t !== busy);
    const model = await page.evaluate((id) => {
      const a = (globalThis as W).screens.record('appointment', id)!;
      return { SiteClientId: a.SiteClientId, AgencyId: a.AgencyId, InterventionTypeId: a.InterventionTypeId, TimeSlotId: a.TimeSlotId };
    }, source.split('#')[0]!);
    const made: string[] = [];
    for (let i = 0; i < 2; ++i)
      made.push(await workspace.create('appointment', { ...model, AppointmentNumber: `CÔTE-${i + 1}`, TechnicianId: home, StartDatetime: `${SIDE_DAY}T09:00:00`, EndDatetime: `${SIDE_DAY}T10:00:00`, Duration: '01:00:00' }));
    // The columns' header cells: as wide as the columns.
    const columns = await page.evaluate((ids) => ids.map((id) => ({ id, ...document.querySelector(`.planning-resource-label[data-resource-id="${id}"]`)!.closest('[role="columnheader"]')!.getBoundingClientRect().toJSON() as DOMRect })), [home!, away!]);
    /** Each event where it is drawn: its column, and its left edge and width as shares of that column. */
    const places = async (ids: string[]) =>
      page.evaluate(
        ([list, cols]) =>
          list.map((id) => {
            const nodes = [...document.querySelectorAll(`.ec-event[data-event-id="${id}"]`)];
            if (nodes.length !== 1) return { count: nodes.length };
            const r = nodes[0]!.getBoundingClientRect();
            const c = cols.find((k) => r.x + r.width / 2 > k.x && r.x + r.width / 2 < k.x + k.width);
            const share = (v: number) => (c ? Math.round((v / c.width) * 100) / 100 : NaN);
            return { count: 1, column: c?.id, left: share(r.x - (c?.x ?? 0)), width: share(r.width), ghost: nodes[0]!.classList.contains('ec-ghost') };
          }),
        [ids, columns] as const,
      );
    const events = made.map((id) => `${id}#${SIDE_DAY}`);
    /** Side by side in the technician's column: one from its left edge, the other from well inside it. */
    const sideBySide = async () => {
      const p = await places(events);
      return p.every((e) => e.count === 1 && e.column === home && !e.ghost) && p[0]!.left! !== p[1]!.left! && Math.min(p[0]!.left!, p[1]!.left!) < 0.1 && Math.max(p[0]!.left!, p[1]!.left!) > 0.3;
    };
    /** Alone in its column: its whole width, drawn once and not as the faded origin of a drag. */
    const alone = (e: Awaited<ReturnType<typeof places>>[number]) => e.count === 1 && !e.ghost && e.left! < 0.1 && e.width! > 0.85;
    await expect.poll(sideBySide).toBe(true);
    // The one drawn from the column's edge goes: the other, drawn inside the column until then, is
    // laid out again over the whole column.
    const before = await places(events);
    const [moved, stays] = before[0]!.left! < before[1]!.left! ? [events[0]!, events[1]!] : [events[1]!, events[0]!];
    const box = (await page.locator(`[data-event-id="${moved}"]`).boundingBox())!;
    const written = () => record(page, 'appointment', moved.split('#')[0]!).then((r) => [r?.TechnicianId, r?.StartDatetime]);
    // Grabbed by its left part (the other one is laid over its right): while it is dragged, it is
    // drawn faded where it was, the other one as before.
    const target = await slotPoint(page, away!, '14:00');
    // The date just typed in the header keeps the focus until the press on the event takes it.
    const inHeader = () => page.evaluate(() => document.activeElement?.closest('[data-planning-header]') != null);
    await date.focus();
    expect(await inHeader()).toBe(true);
    await page.mouse.move(box.x + box.width / 5, box.y + 8);
    await page.mouse.down();
    expect(await inHeader()).toBe(false);
    await page.mouse.move(box.x + box.width / 5 + 10, box.y + 18, { steps: 4 });
    const faded = (id: string) => page.locator(`.ec-event.ec-ghost[data-event-id="${id}"]`).count();
    await expect.poll(async () => [await faded(moved), await faded(stays), await page.locator('.ec-event.ec-preview').count()]).toEqual([1, 0, 1]);
    await page.mouse.move(target.x, target.y, { steps: 12 });
    await page.mouse.up();
    await expect.poll(written).toEqual([away, `${SIDE_DAY}T14:00:00`]);
    await expect.poll(async () => (await places([moved, stays])).map((e) => [e.column, alone(e)])).toEqual([
      [away, true],
      [home, true],
    ]);
    // Back at 09:00 beside the other one: both share the column again.
    const back = (await page.locator(`[data-event-id="${moved}"]`).boundingBox())!;
    await drag(page, { x: back.x + back.width / 2, y: back.y + 8 }, await slotPoint(page, home!, '09:00'));
    await expect.poll(written).toEqual([home, `${SIDE_DAY}T09:00:00`]);
    await expect.poll(sideBySide).toBe(true);
  });
});

// Last: the favourite view it leaves in force lays the day out horizontally.
describe('the three views', () => {
  it('a technician header opens his two weeks, a day header goes back to that day, the horizontal layout survives a reload', async () => {
    const root = await openPlanning(page);
    const technicians = await root.locator('.planning-resource-label').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.resourceId!));
    await root.locator(`.planning-resource-label[data-resource-id="${technicians[1]}"]`).click();
    await expect.poll(() => root.getAttribute('data-view-mode')).toBe('technicianTwoWeek');
    const headers = root.locator('.planning-day-header');
    await expect.poll(() => headers.count()).toBeGreaterThanOrEqual(10);
    expect(await headers.first().getAttribute('title')).toBe('Cliquer pour voir cette journée');
    expect(await headers.first().textContent()).toMatch(/^[A-Z][a-z]{2} \d{2}\/\d{2}$/);
    if (shots) {
      await waitForStill(page);
      await page.screenshot({ path: path.join(shots, 'planning-two-weeks.png') });
    }
    await root.locator('.planning-day-header[data-day="2026-02-03"]').click();
    await expect.poll(() => root.getAttribute('data-view-mode')).toBe('resourceDay');
    expect(await root.locator('[data-planning-header] [data-planning-date] input').inputValue()).toBe('03/02/26');

    await root.locator('[data-planning-header] button[aria-label="Configurer le planning"]').click();
    const dialog = page.locator('[data-planning-configurator]');
    await dialog.getByRole('button', { name: 'Nouvelle vue' }).click();
    // The new view, made the favourite, is the one in force after a reload; starring it keeps
    // the layout chosen just before, not yet applied.
    await dialog.locator('[data-layout="horizontal"]').check();
    await dialog.locator('button[title="Definir comme favori"]').last().click();
    expect(await dialog.locator('[data-layout="horizontal"]').isChecked()).toBe(true);
    await dialog.getByLabel('Nom', { exact: true }).fill('Vue horizontale');
    expect(await dialog.locator('[data-layout="horizontal"]').isChecked()).toBe(true);
    await dialog.locator('[data-apply]').click();
    await expect.poll(() => root.locator('.planning-calendar').getAttribute('data-view')).toContain('Timeline');
    // The dialog stays open after an apply; the user closes it, which keeps what was applied.
    await dialog.locator('[data-cancel]').click();
    await dialog.waitFor({ state: 'detached' });
    if (shots) {
      await waitForStill(page);
      await page.screenshot({ path: path.join(shots, 'planning-horizontal.png') });
    }
    await page.reload();
    await page.getByTestId('workspace').waitFor({ timeout: 90_000 });
    await page.waitForFunction(() => (globalThis as W).screens.sessionReady(), undefined, { timeout: 90_000 });
    const again = await openPlanning(page);
    await expect.poll(() => again.locator('.planning-calendar').getAttribute('data-view')).toContain('Timeline');
  });
});
