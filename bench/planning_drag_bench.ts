// A drag across the technicians' columns of a day of 500 appointments over 60 technicians in the
// planning page, in Debian's Chromium against the devserver (the demo plus 54 technicians and 500
// appointments on one day): the
// intervals between animation frames while the pointer moves, from the press to the drop, and
// the share over 16.7 ms. Figures only: nothing is asserted about time.
//   cd web && npx vitest run -c ../bench/planning_drag_bench.config.mts
import { randomUUID } from 'node:crypto';
import os from 'node:os';
import { afterAll, beforeAll, it } from 'vitest';
// @ts-expect-error: a plain JavaScript module of the benches
import { frameWork } from './frame_work.mjs';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from '../web/e2e/support/screensWorkspace';

const DAY = '2026-02-03';
const APPOINTMENTS = 500;
const TECHNICIANS = 60;
const RUNS = 3;
// BENCH_PROFILE=1: the page's functions by self time during the first drag.
const PROFILE = Boolean(process.env.BENCH_PROFILE);
let workspace: ScreensWorkspace;

beforeAll(async () => {
  workspace = await openScreensWorkspace();
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

it('drag frames over 500 events', async () => {
  const { page } = workspace;
  const W = (globalThis as unknown) as ScreensWindow;
  void W;
  // A demo appointment copied 500 times over the day, spread over the technicians.
  const model = await page.evaluate(() => {
    const s = (globalThis as unknown as ScreensWindow).screens;
    const id = s.ids('appointment')[0]!;
    return s.record('appointment', id);
  });
  // 60 technicians in all, each with the right to appear in the planning.
  const right = await page.evaluate(() => {
    const s = (globalThis as unknown as ScreensWindow).screens;
    return s.ids('technicianRight').find((id) => s.record('technicianRight', id)?.Label === 'Apparaître dans le planning')!;
  });
  const added = Array.from({ length: TECHNICIANS - 6 }, (_, i) => ({ Id: randomUUID(), Name: `Technicien ${String(i + 1).padStart(2, '0')}`, DisplayOrder: 10 + i }));
  await workspace.hook('act-as', { userId: workspace.userId, entity: 'technician', method: 'POST', body: added });
  await workspace.hook('act-as', {
    userId: workspace.userId, entity: 'technicianIndividualRight', method: 'POST',
    body: added.map((t) => ({ Id: randomUUID(), TechnicianId: t.Id, TechnicianRightId: right, HasRight: true })),
  });
  const technicians = [...(await page.evaluate(() => (globalThis as unknown as ScreensWindow).screens.ids('technician'))), ...added.map((t) => t.Id)];
  const body = Array.from({ length: APPOINTMENTS }, (_, i) => {
    const minutes = 8 * 60 + ((i * 37) % (9 * 60));
    const at = (m: number) => `${DAY}T${String(Math.floor(m / 60)).padStart(2, '0')}:${String(m % 60).padStart(2, '0')}:00`;
    const copy: Record<string, unknown> = { ...model };
    for (const key of ['Id', 'AppointmentNumber', 'ValidationDate', 'IsValidated', 'CreatedDate', 'UpdatedDate']) delete copy[key];
    return { ...copy, TechnicianId: i % 25 === 0 ? null : technicians[i % technicians.length], StartDatetime: at(minutes), EndDatetime: at(minutes + 60), Duration: '01:00:00' };
  });
  const made = await workspace.hook('act-as', { userId: workspace.userId, entity: 'appointment', method: 'POST', body });
  void made;
  await page.evaluate(() => (globalThis as unknown as ScreensWindow).screens.openTabById('planning'));
  const root = page.locator('[data-planning-page]');
  await root.waitFor();
  await root.locator('[data-planning-header] input[type="date"]').fill(DAY);
  await page.waitForFunction((n) => document.querySelectorAll('.ec-event.planning-appointment').length >= n, APPOINTMENTS, { timeout: 60_000 });
  await page.waitForTimeout(1500);
  const events = await page.locator('.ec-event.planning-appointment').count();
  const columns = await root.locator('.planning-resource-label').count();
  // The columns in view: a pointer past the calendar's edge scrolls it every frame (its drag
  // scroll), which is another measure.
  const calendar = (await root.locator('.planning-calendar').boundingBox())!;
  const labels = (await root.locator('.planning-resource-label').evaluateAll((nodes) => nodes.map((n) => n.getBoundingClientRect().toJSON() as DOMRect))).filter(
    (l) => l.x > calendar.x + 40 && l.x + l.width < calendar.x + calendar.width - 40,
  );
  const intervals: number[] = [];
  const busy: number[] = [];
  for (let run = 0; run < RUNS; ++run) {
    const ids = await page.locator('[data-event-id]').evaluateAll((nodes) => nodes.map((n) => (n as HTMLElement).dataset.eventId!));
    const id = ids.filter((i) => i.split('#').length === 2 && !i.startsWith('unavail-'))[run * 7]!;
    const box = (await page.locator(`[data-event-id="${id}"]`).boundingBox())!;
    await page.evaluate(() => {
      const w = window as unknown as { __frames: number[]; __recording: boolean };
      w.__frames = [];
      w.__recording = true;
      const tick = (t: number) => {
        if (!w.__recording) return;
        w.__frames.push(t);
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    const from = { x: box.x + box.width / 2, y: box.y + 6 };
    const cdp = PROFILE && run === 0 ? await page.context().newCDPSession(page) : null;
    if (cdp) {
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.start');
    }
    const traced = (await frameWork(workspace.servers.browser, page, async () => {
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      // Across the columns in view and two hours down, one move per frame or so.
      const last = labels[labels.length - 1]!;
      const steps = 90;
      for (let i = 1; i <= steps; ++i) {
        const x = labels[0]!.x + ((last.x + last.width - labels[0]!.x) * i) / steps;
        await page.mouse.move(x, from.y + (i / steps) * 160);
        await page.waitForTimeout(8);
      }
      await page.mouse.up();
    })) as { busy: number[] };
    busy.push(...traced.busy);
    if (cdp) {
      const { profile } = (await cdp.send('Profiler.stop')) as { profile: { nodes: { id: number; callFrame: { functionName: string; url: string; lineNumber: number } }[]; samples: number[]; timeDeltas: number[] } };
      const byNode = new Map(profile.nodes.map((n) => [n.id, n]));
      const self = new Map<string, number>();
      profile.samples.forEach((id, i) => {
        const f = byNode.get(id)!.callFrame;
        const key = `${f.functionName || '(anonymous)'} ${f.url.split('/').pop()}:${f.lineNumber}`;
        self.set(key, (self.get(key) ?? 0) + (profile.timeDeltas[i] ?? 0) / 1000);
      });
      console.log([...self].sort((a, b) => b[1] - a[1]).slice(0, 25).map(([k, v]) => `  ${v.toFixed(0)} ms ${k}`).join('\n'));
    }
    const frames = await page.evaluate(() => {
      const w = window as unknown as { __frames: number[]; __recording: boolean };
      w.__recording = false;
      return w.__frames;
    });
    for (let i = 1; i < frames.length; ++i) intervals.push(frames[i]! - frames[i - 1]!);
    await page.waitForTimeout(1500);
  }
  const sorted = [...intervals].sort((a, b) => a - b);
  const at = (q: number) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))]!;
  // A frame late by more than the clock's jitter: a missed one.
  const over = intervals.filter((v) => v > 18).length;
  const work = [...busy].sort((a, b) => a - b);
  const w = (q: number) => work[Math.min(work.length - 1, Math.floor(work.length * q))]!;
  const heavy = work.filter((v) => v > 16.7).length;
  console.log(
    `planning drag: ${events} events, ${columns} columns (${labels.length} crossed), ${RUNS} drags; frame intervals (${intervals.length}): median ${at(0.5).toFixed(1)} ms, p95 ${at(0.95).toFixed(1)} ms, max ${sorted[sorted.length - 1]!.toFixed(1)} ms, ${over} over 18 ms (${((100 * over) / intervals.length).toFixed(1)} %)`,
  );
  console.log(
    `  main-thread work per frame (${work.length}): median ${w(0.5).toFixed(1)} ms, p95 ${w(0.95).toFixed(1)} ms, max ${work[work.length - 1]!.toFixed(1)} ms, ${heavy} over 16.7 ms; load ${os.loadavg().map((v) => v.toFixed(2)).join(' ')}, ${os.cpus().length} CPUs`,
  );
}, 300_000);
