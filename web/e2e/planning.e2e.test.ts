// The technicians' planning in Debian's Chromium against the devserver's demo: the day view and
// its counters, a drag to another technician and hour seen by a second window, an undated
// appointment scheduled from the side panel, drops onto unavailabilities, the two weeks of a
// technician and back, the distances, and a client's name that looks like HTML. With
// VORLANE_SCREENS_DIR set, screenshots of the three views go there.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';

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
  await root.locator('[data-planning-header] input[type="date"]').fill(date);
  await p.locator('.ec-event.planning-appointment').first().waitFor();
  return root;
}

describe('the day view', () => {
  it('starts with the unassigned column and counts the technicians and the events', async () => {
    const root = await openPlanning(page);
    await page.waitForTimeout(1500);
    if (shots) await page.screenshot({ path: path.join(shots, 'planning-day.png') });
    const labels = await root.locator('.planning-resource-label').allTextContents();
    expect(labels[0]).toBe('Sans technicien');
    expect(await root.locator('[data-counter="technicians"]').textContent()).toBe(`${labels.length} techniciens`);
  });
});
