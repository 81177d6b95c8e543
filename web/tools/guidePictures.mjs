#!/usr/bin/env node
// Takes the user guide's pictures again: starts the devserver on a database of its own with
// the small demo placed around a fixed day, signs in through the built page in Chromium with
// the browser's clock on that day, and saves each picture the shot list (guidePictureShots.mjs)
// names, cropped to what its step shows, beside the guide page that names it. Run it again
// after a screen changes; the pictures are committed.
//
//   node tools/guidePictures.mjs [--only TEXT] [--pages DIR] [--devserver BIN] [--port N]
//
// --only keeps the shots whose file name holds TEXT (or one of several, comma-separated); --pages is the built page (dist-test by
// default: bash scripts/build.sh --for-tests builds it, and the devserver). Chromium is
// /usr/bin/chromium unless VORLANE_CHROMIUM says otherwise. The pictures are Chromium's own
// PNG files, untouched.
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { mkdirSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { GUIDE_DAY, GUIDE_ROOT, GUIDE_SHOTS, GUIDE_USER, GUIDE_VIEWPORT } from './guidePictureShots.mjs';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at >= 0 && process.argv[at + 1] !== undefined ? process.argv[at + 1] : fallback;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

async function startDevserver(bin, pages, port, password) {
  const dir = mkdtempSync(path.join(tmpdir(), 'guide-pictures-'));
  const args = ['--port', String(port), '--db', path.join(dir, 'demo.sqlite'), '--demo', 'small', '--demo-day', GUIDE_DAY, '--static', pages];
  const child = spawn(bin, args, { env: { ...process.env, VORLANE_DEV_DEMO_PASSWORD: password }, stdio: 'ignore' });
  const origin = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 150; i++) {
    if (child.exitCode !== null) throw new Error(`the devserver stopped (${child.exitCode})`);
    try {
      if ((await fetch(`${origin}/health`)).ok) break;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 200));
  }
  return {
    origin,
    stop() {
      child.kill('SIGTERM');
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

async function main() {
  const wanted = option('only', '').split(',');
  const asked = (shot) => wanted.some((text) => shot.file.includes(text));
  const pages = path.resolve(option('pages', path.join(webDir, 'dist-test')));
  const bin = path.resolve(option('devserver', path.join(webDir, '..', 'build/bin/vorlane-devserver')));
  const port = Number(option('port', '0')) || (await freePort());
  const password = randomBytes(12).toString('hex');
  // The shots that sign in always run; their pictures are saved only when asked for.
  const shots = GUIDE_SHOTS.filter((shot) => shot.signsIn || asked(shot));
  if (!shots.some(asked)) throw new Error(`no shot's file holds any of "${wanted.join('", "')}"`);

  const server = await startDevserver(bin, pages, port, password);
  const browser = await chromium.launch({ executablePath: process.env.VORLANE_CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--hide-scrollbars'] });
  let failed = 0;
  let total = 0;
  try {
    const context = await browser.newContext({ viewport: GUIDE_VIEWPORT, locale: 'fr-FR', timezoneId: 'Europe/Paris', deviceScaleFactor: 1 });
    context.setDefaultTimeout(15_000);
    await context.addInitScript(() => {
      localStorage.setItem('vorlane-language', 'fr');
      // The sign-in page's colour layers drift for as long as it shows: at rest, every shot is the same.
      const still = () => {
        const style = document.createElement('style');
        style.textContent = '.login-gradient { animation: none !important; } *, *::before, *::after { caret-color: transparent !important; }';
        document.head?.append(style);
      };
      if (document.head) still();
      else document.addEventListener('DOMContentLoaded', still, { once: true });
    });
    const page = await context.newPage();
    // The browser's day is the demo's: the planning and every "today" show the same dates at each run.
    await page.clock.install({ time: new Date(`${GUIDE_DAY}T09:30:00+01:00`) });
    const guide = { page, origin: server.origin, user: GUIDE_USER, password };
    for (const shot of shots) {
      const file = path.join(webDir, GUIDE_ROOT, shot.file);
      mkdirSync(path.dirname(file), { recursive: true });
      try {
        const target = await shot.take(guide);
        if (!asked(shot)) continue;
        // No tooltip of where the pointer last went, unless the shot shows one.
        if (!shot.keepPointer) await page.mouse.move(GUIDE_VIEWPORT.width - 2, GUIDE_VIEWPORT.height - 2);
        await page.waitForTimeout(300);
        if (target && 'x' in target) await page.screenshot({ path: file, clip: target, animations: 'disabled' });
        else if (target) await target.screenshot({ path: file, animations: 'disabled' });
        else await page.screenshot({ path: file, animations: 'disabled' });
        const size = statSync(file).size;
        total += size;
        console.log(`${shot.file}  ${Math.round(size / 1024)} KB`);
      } catch (error) {
        failed++;
        // The first lines name the step and the locator that failed.
        console.error(`${shot.file}: ${error instanceof Error ? error.message.split('\n').slice(0, 3).join(' ') : error}`);
        await page.keyboard.press('Escape').catch(() => {});
      }
    }
  } finally {
    await browser.close();
    server.stop();
  }
  console.log(`${shots.filter(asked).length - failed} pictures, ${Math.round(total / 1024)} KB${failed ? `, ${failed} failed` : ''}`);
  if (failed) process.exitCode = 1;
}

await main();
