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
// Drags per variant; the variants alternate in one page (A/B on the same load): each is a
// style sheet laid over the page's for its drags, "page" the page as built.
const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const VARIANTS: { name: string; css: string }[] = JSON.parse(process.env.BENCH_VARIANTS ?? '[{"name":"page","css":""}]');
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
  const stats = VARIANTS.map(() => ({ intervals: [] as number[], busy: [] as number[], cpu: [] as number[], byName: {} as Record<string, number> }));
  const skipped = VARIANTS.map(() => 0);
  const dragged = new Set<string>();
  for (let round = 0; round < RUNS * VARIANTS.length; ++round) {
    const variant = round % VARIANTS.length;
    const { intervals, busy, cpu, byName } = stats[variant]!;
    await page.evaluate((css) => {
      document.getElementById('bench-variant')?.remove();
      if (!css) return;
      const style = document.createElement('style');
      style.id = 'bench-variant';
      style.textContent = css;
      document.head.appendChild(style);
    }, VARIANTS[variant]!.css);
    await page.waitForTimeout(300);
    // A movable appointment in the first columns in view, high enough that the pointer never
    // reaches the calendar's lower edge, a different one each drag.
    const first = labels[0]!;
    const candidates = await page.locator('.ec-event.planning-appointment.ec-draggable').evaluateAll(
      (nodes, area) =>
        nodes
          .map((n) => ({ id: (n as HTMLElement).dataset.eventId!, r: n.getBoundingClientRect() }))
          .filter(({ id, r }) => id.split('#').length === 2 && r.height >= 20 && r.left >= area.left && r.right <= area.right && r.top >= area.top && r.top <= area.lastTop)
          .map(({ id }) => id),
      { left: first.x, right: labels[labels.length - 2]!.x + first.width, top: calendar.y + 60, lastTop: calendar.y + calendar.height - 200 },
    );
    const id = candidates.find((c) => !dragged.has(c))!;
    dragged.add(id);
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
    let previews = 0;
    const cdp = PROFILE && round === 0 ? await page.context().newCDPSession(page) : null;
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
        if (i === steps / 2) previews += await page.locator('.ec-event.ec-preview').count();
        await page.waitForTimeout(8);
      }
      await page.mouse.up();
    })) as { busy: number[]; cpu: number[]; byName: Record<string, number> };
    // A drag that did not start would measure nothing.
    if (previews !== 1) {
      console.log(`drag ${round} (${VARIANTS[variant]!.name}) of ${id}: no dragged event drawn midway, not counted; page errors: ${workspace.pageErrors.join(' | ')}`);
      if (process.env.BENCH_SHOT) await page.screenshot({ path: process.env.BENCH_SHOT });
      skipped[variant]! += 1;
      await page.evaluate(() => ((window as unknown as { __recording: boolean }).__recording = false));
      await page.waitForTimeout(1500);
      continue;
    }
    busy.push(...traced.busy);
    cpu.push(...traced.cpu);
    for (const [name, ms] of Object.entries(traced.byName)) byName[name] = (byName[name] ?? 0) + ms;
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
  const at = (values: number[], q: number) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))]!;
  };
  console.log(`planning drag: ${events} events, ${columns} columns (${labels.length} crossed), ${RUNS} drags per variant, alternated; load ${os.loadavg().map((v) => v.toFixed(2)).join(' ')}, ${os.cpus().length} CPUs`);
  VARIANTS.forEach((v, i) => {
    const { intervals, busy, cpu, byName } = stats[i]!;
    // A frame late by more than the clock's jitter: a missed one.
    const over = intervals.filter((x) => x > 18).length;
    const heavy = (values: number[]) => values.filter((x) => x > 16.7).length;
    if (skipped[i]) console.log(`[${v.name}] ${skipped[i]} drag(s) not counted`);
    console.log(
      `[${v.name}] frame intervals (${intervals.length}): median ${at(intervals, 0.5).toFixed(1)} ms, p95 ${at(intervals, 0.95).toFixed(1)} ms, max ${at(intervals, 1).toFixed(1)} ms, ${over} over 18 ms (${((100 * over) / intervals.length).toFixed(1)} %)`,
    );
    console.log(
      `[${v.name}]   main-thread work per frame (${busy.length}): median ${at(busy, 0.5).toFixed(1)} ms, p95 ${at(busy, 0.95).toFixed(1)} ms, max ${at(busy, 1).toFixed(1)} ms, ${heavy(busy)} over 16.7 ms; CPU median ${at(cpu, 0.5).toFixed(1)} ms, p95 ${at(cpu, 0.95).toFixed(1)} ms, ${heavy(cpu)} over 16.7 ms`,
    );
    const top = Object.entries(byName).filter(([name]) => name !== 'RunTask' && name !== 'ThreadControllerImpl::RunTask').sort((a, b) => b[1] - a[1]).slice(0, 12);
    console.log(`[${v.name}]   by trace event, ms per drag: ${top.map(([name, ms]) => `${name} ${(ms / RUNS).toFixed(0)}`).join(', ')}`);
  });
}, 300_000);
