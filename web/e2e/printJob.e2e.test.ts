// The print road in Debian's Chromium between windows of one browser context (real broadcast
// channels and Web Locks), the shell played by the test: its windows are pages of the context,
// a created print host loads the harness as the application's print host, and print_silent
// reads the host's document the way the native print would take it.
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type KitServer, startKitServer } from './kitPage';
import { installRelayDesktopBridge } from './support/fakeDesktopBridge';
import { pagesFromVite } from './support/pages';

let server: KitServer;
beforeAll(async () => {
  server = await startKitServer();
  // Vite's dev server transforms every module on the first load: once, before the tests. The
  // run's built pages need no such load.
  if (!pagesFromVite()) return;
  const warm = await server.browser.newPage();
  await warm.goto(`${server.origin}/e2e/harness/printJob.html`, { timeout: 240_000 });
  await warm.locator('.preview-page').first().waitFor({ timeout: 240_000 });
  await warm.close();
}, 300_000);
afterAll(async () => {
  await server?.close();
});

interface Printed {
  printer: string;
  copies: number;
  text: string;
  styles: string[];
  interReady: boolean;
}

/** A context whose pages share one fake shell; `log` is what the shell was asked, in order. */
async function fakeShell(options: { hostQuery?: string; leftover?: boolean } = {}) {
  const context: BrowserContext = await server.browser.newContext({ locale: 'fr-FR', viewport: { width: 1200, height: 900 } });
  const windows = new Map<string, Page>();
  const log: string[] = [];
  const printed: Printed[] = [];
  const errors: string[] = [];
  const harness = (label: string, query = '') => `${server.origin}/e2e/harness/printJob.html?label=${label}${query}`;
  await context.addInitScript(installRelayDesktopBridge, null);
  await context.exposeBinding('__fakeShell', async ({ page }, cmd: string, args: Record<string, unknown>) => {
    const from = [...windows].find(([, p]) => p === page)?.[0] ?? '?';
    switch (cmd) {
      case 'window|get_all_windows':
        return { ok: [...windows.keys()] };
      case 'window|destroy': {
        const label = String(args.label);
        log.push(`${from}: destroy ${label}`);
        const target = windows.get(label);
        windows.delete(label);
        await target?.close();
        return { ok: null };
      }
      case 'webview|create_webview_window': {
        const o = args.options as Record<string, unknown>;
        log.push(`${from}: create ${o.label} ${o.url} visible=${o.visible} skipTaskbar=${o.skipTaskbar}`);
        const host = await context.newPage();
        host.on('pageerror', (e) => errors.push(String(e)));
        windows.set(String(o.label), host);
        // The application's address "/?printhost=true" is the harness in its host role here.
        void host.goto(harness(String(o.label), `&printhost=true${options.hostQuery ?? ''}`));
        return { ok: null };
      }
      case 'print_silent': {
        const host = windows.get(String(args.windowLabel));
        if (!host) return { error: `Fenêtre d'impression '${args.windowLabel}' introuvable` };
        log.push(`${from}: print ${args.windowLabel} on ${args.printerName} x${args.copies}`);
        const seen = await host.evaluate(() => ({
          text: document.body.innerText,
          styles: [...document.querySelectorAll('style')].map((s) => s.id),
          interReady: document.fonts.check('400 10pt "Inter"'),
        }));
        printed.push({ printer: String(args.printerName), copies: Number(args.copies), ...seen });
        // The printer takes a while, so that a second job has to wait for this one.
        await new Promise((resolve) => setTimeout(resolve, 400));
        return { ok: null };
      }
      case 'list_printers':
        return { ok: [{ name: 'PDF', isDefault: true }] };
    }
    return { error: `commande inconnue ${cmd}` };
  });
  const open = async (label: string) => {
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    windows.set(label, page);
    await page.goto(harness(label));
    await page.locator('.preview-page').first().waitFor();
    return page;
  };
  if (options.leftover) {
    const stale = await context.newPage();
    windows.set('print-host', stale);
    await stale.goto('about:blank');
  }
  return { context, log, printed, errors, open, windows };
}

const print = (page: Page, printer: string, copies: number) =>
  page.evaluate(([p, c]) => (window as unknown as { printJob: { print(p: string, c: number): Promise<string> } }).printJob.print(p, c), [printer, copies] as const);

describe('print road between windows', () => {
  it('serialises two prints of two windows: the second host comes after the first is destroyed', async () => {
    const shell = await fakeShell();
    const main = await shell.open('main');
    const detached = await shell.open('detached-1');
    const outcomes = await Promise.all([print(main, 'PDF', 2), print(detached, 'Bureau', 1)]);
    expect(outcomes).toEqual(['printed', 'printed']);
    const host = '/?printhost=true visible=false skipTaskbar=true';
    const [first, second] = shell.printed[0]!.printer === 'PDF' ? ['main', 'detached-1'] : ['detached-1', 'main'];
    expect(shell.log).toEqual([
      `${first}: create print-host ${host}`,
      `${first}: print print-host on ${first === 'main' ? 'PDF x2' : 'Bureau x1'}`,
      `${first}: destroy print-host`,
      `${second}: create print-host ${host}`,
      `${second}: print print-host on ${second === 'main' ? 'PDF x2' : 'Bureau x1'}`,
      `${second}: destroy print-host`,
    ]);
    for (const job of shell.printed) {
      expect(job.styles).toEqual(['preview-fonts', 'preview-base-styles', 'preview-print-overrides']);
      expect(job.interReady).toBe(true);
      expect(job.text).toContain('Page 3/3');
    }
    expect(shell.printed.find((j) => j.printer === 'Bureau')!.text).toContain('Contenu de la page 2 — detached-1');
    expect(shell.windows.has('print-host')).toBe(false);
    expect(shell.errors).toEqual([]);
    await shell.context.close();
  });

  it('destroys a host left by an earlier job before it opens its own', async () => {
    const shell = await fakeShell({ leftover: true });
    const main = await shell.open('main');
    expect(await print(main, 'PDF', 1)).toBe('printed');
    expect(shell.log.slice(0, 2)).toEqual(['main: destroy print-host', 'main: create print-host /?printhost=true visible=false skipTaskbar=true']);
    await shell.context.close();
  });

  it('does not print when the host fails to build the document, destroys it and says why', async () => {
    const shell = await fakeShell({ hostQuery: '&writeFails=1' });
    const main = await shell.open('main');
    expect(await print(main, 'PDF', 1)).toBe('error: Écriture du document refusée');
    expect(shell.log.some((l) => l.includes(': print '))).toBe(false);
    expect(shell.log.at(-1)).toBe('main: destroy print-host');
    expect(shell.windows.has('print-host')).toBe(false);
    await shell.context.close();
  });

  it('in a plain browser lists no printer and refuses to print', async () => {
    const context = await server.browser.newContext({ locale: 'fr-FR' });
    const page = await context.newPage();
    await page.goto(`${server.origin}/e2e/harness/printJob.html`);
    await page.locator('.preview-page').first().waitFor();
    expect(await page.evaluate(() => (window as unknown as { printJob: { listPrinters(): Promise<unknown> } }).printJob.listPrinters())).toEqual([]);
    expect(await print(page, 'PDF', 1)).toBe("error: L'impression directe n'est disponible que dans l'application de bureau");
    await context.close();
  });
});
