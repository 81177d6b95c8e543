// The print road between windows of one browser profile (named locks and broadcast channels
// played by FakeBrowser) and a scripted shell whose hidden windows run the real print host.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DesktopBridge } from '../../../utils/desktopBridge';
import { FakeBrowser, openFakeWindow, settle } from '../../windows/testing/fakeBrowser';
import { buildPrintDocument } from './buildPrintDocument';
import { clearFontFaceCache, loadFontFaceCss } from './loadFontFaceCss';
import { listPrinters } from './listPrinters';
import type { PrintSnapshot } from './PrintSnapshot';
import { printSilently } from './printSilently';
import { startPrintHost } from './startPrintHost';
import { waitForFonts } from './waitForFonts';

const SNAPSHOT: PrintSnapshot = { wrapperHtml: '<div class="preview-pages-wrapper"></div>', inlineStyle: '', fontFamily: 'Inter', title: 'Facture' };

interface HostScript {
  /** The host page never starts. */
  silent?: boolean;
  /** The host's document cannot be written. */
  writeFails?: string;
  /** The host starts but never answers jobs. */
  deaf?: boolean;
}

/** One shell shared by the windows: its windows by label and what it was asked, in order. */
function fakeShell(browser: FakeBrowser, script: HostScript = {}, nativeFailure?: string) {
  const windows = new Set<string>(['main', 'detached-1']);
  const log: string[] = [];
  const bridge: DesktopBridge = {
    label: 'main',
    invoke: (async (cmd: string, args: Record<string, unknown> = {}) => {
      switch (cmd) {
        case 'window|get_all_windows':
          return [...windows];
        case 'window|destroy':
          log.push(`destroy ${args.label}`);
          windows.delete(String(args.label));
          return null;
        case 'webview|create_webview_window': {
          const options = args.options as Record<string, unknown>;
          log.push(`create ${options.label} ${options.url} visible=${options.visible} skipTaskbar=${options.skipTaskbar}`);
          windows.add(String(options.label));
          if (!script.silent) {
            const host = openFakeWindow(browser, { label: 'print-host' });
            const doc = {
              open() {},
              write() {
                if (script.writeFails) throw new Error(script.writeFails);
              },
              close() {},
              fonts: { load: async () => [], ready: Promise.resolve() },
            } as unknown as Document;
            if (script.deaf) host.platform.channel('vorlane2-print').post({ type: 'print-host-ready' });
            else setTimeout(() => startPrintHost(host.platform, doc), 5);
          }
          return null;
        }
        case 'print_silent':
          log.push(`print ${args.windowLabel} ${args.printerName} x${args.copies}${args.jobName === undefined ? '' : ` "${String(args.jobName)}"`}`);
          if (nativeFailure) throw nativeFailure;
          return null;
        case 'list_printers':
          return [{ name: 'PDF', isDefault: true }];
      }
      throw `commande inconnue ${cmd}`;
    }) as DesktopBridge['invoke'],
    listen: async () => async () => null,
    emit: async () => null,
    emitTo: async () => null,
  };
  return { bridge, windows, log };
}

/** Lets timers and deliveries run until the promise settles. */
async function finish<T>(promise: Promise<T>): Promise<T> {
  let done = false;
  promise.then(
    () => (done = true),
    () => (done = true),
  );
  for (let i = 0; i < 200 && !done; i++) {
    await vi.advanceTimersByTimeAsync(250);
    await settle();
  }
  return promise;
}

beforeEach(() => {
  vi.useFakeTimers();
  clearFontFaceCache();
  vi.stubGlobal('requestAnimationFrame', (fn: () => void) => setTimeout(fn, 0));
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('print road', () => {
  it('serialises two prints of two windows: the second host comes after the first is destroyed', async () => {
    const browser = new FakeBrowser();
    const shell = fakeShell(browser);
    const a = openFakeWindow(browser, { label: 'main', desktop: shell.bridge });
    const b = openFakeWindow(browser, { label: 'detached-1', desktop: shell.bridge });
    await finish(Promise.all([printSilently(SNAPSHOT, 'PDF', 2, a.platform, 'Devis D2026001'), printSilently(SNAPSHOT, 'Bureau', 1, b.platform, 'Facture F2026002')]));
    expect(shell.log).toEqual([
      'create print-host /?printhost=true visible=false skipTaskbar=true',
      'print print-host PDF x2 "Devis D2026001"',
      'destroy print-host',
      'create print-host /?printhost=true visible=false skipTaskbar=true',
      'print print-host Bureau x1 "Facture F2026002"',
      'destroy print-host',
    ]);
  });

  it('destroys a host left by an earlier job before it opens its own', async () => {
    const browser = new FakeBrowser();
    const shell = fakeShell(browser);
    shell.windows.add('print-host');
    const a = openFakeWindow(browser, { label: 'main', desktop: shell.bridge });
    await finish(printSilently(SNAPSHOT, 'PDF', 1, a.platform));
    expect(shell.log[0]).toBe('destroy print-host');
    expect(shell.log[1]).toMatch(/^create print-host/);
  });

  it.each<[string, HostScript, string | undefined, string, number]>([
    ['a host that fails to build the document', { writeFails: 'document illisible' }, undefined, 'document illisible', 0],
    ['a host that never starts', { silent: true }, undefined, "La fenêtre d'impression n'a pas démarré", 0],
    ['a host that never answers', { deaf: true }, undefined, "Le document d'impression n'a pas pu être préparé", 0],
    ['a native failure, as its plain text', {}, 'Imprimante indisponible ou introuvable', 'Imprimante indisponible ou introuvable', 1],
  ])('%s: the host is destroyed and the failure returned', async (_name, script, native, message, prints) => {
    const browser = new FakeBrowser();
    const shell = fakeShell(browser, script, native);
    const a = openFakeWindow(browser, { label: 'main', desktop: shell.bridge });
    let failure: unknown;
    const job = printSilently(SNAPSHOT, 'PDF', 1, a.platform).catch((e: unknown) => (failure = e));
    await finish(job.then(() => undefined));
    const text = failure instanceof Error ? failure.message : failure;
    expect(text).toBe(message);
    expect(failure instanceof Error).toBe(native === undefined);
    expect(shell.log.filter((l) => l.startsWith('print')).length).toBe(prints);
    expect(shell.log.at(-1)).toBe('destroy print-host');
    expect(shell.windows.has('print-host')).toBe(false);
  });

  it('gives up waiting at 15 s for the host and 20 s for the document, not before', async () => {
    for (const [script, limit] of [
      [{ silent: true }, 15_000],
      [{ deaf: true }, 20_000],
    ] as const) {
      const browser = new FakeBrowser();
      const shell = fakeShell(browser, script);
      const a = openFakeWindow(browser, { label: 'main', desktop: shell.bridge });
      let settled = false;
      const job = printSilently(SNAPSHOT, 'PDF', 1, a.platform).catch(() => (settled = true));
      await vi.advanceTimersByTimeAsync(limit - 50);
      expect(settled).toBe(false);
      await vi.advanceTimersByTimeAsync(100);
      await finish(job);
      expect(settled).toBe(true);
    }
  });

  it('ignores messages of another job or of unknown type', async () => {
    const browser = new FakeBrowser();
    const shell = fakeShell(browser, { deaf: true });
    const a = openFakeWindow(browser, { label: 'main', desktop: shell.bridge });
    const other = openFakeWindow(browser, { label: 'print-host' });
    const channel = other.platform.channel('vorlane2-print');
    channel.listen((data) => {
      const job = data as { type: string; jobId: string };
      if (job.type !== 'print-job') return;
      channel.post({ type: 'print-job-rendered', jobId: 'another-job' });
      channel.post({ type: 'something-else', jobId: job.jobId });
      channel.post('print-job-rendered');
      setTimeout(() => channel.post({ type: 'print-job-rendered', jobId: job.jobId }), 1000);
    });
    await finish(printSilently(SNAPSHOT, 'PDF', 1, a.platform));
    expect(shell.log.filter((l) => l.startsWith('print'))).toEqual(['print print-host PDF x1']);
  });

  it('in a plain browser lists no printer and refuses to print', async () => {
    const browser = new FakeBrowser();
    const a = openFakeWindow(browser, { label: 'main', desktop: null });
    expect(await listPrinters(a.platform)).toEqual([]);
    await expect(printSilently(SNAPSHOT, 'PDF', 1, a.platform)).rejects.toThrow("L'impression directe n'est disponible que dans l'application de bureau");
  });
});

describe('print document', () => {
  it('has its doctype, language and three style sheets in order, the title and style escaped', () => {
    const html = buildPrintDocument(
      { wrapperHtml: '<div class="preview-pages-wrapper">x</div>', inlineStyle: '--a: 1" onload="alert(1)', fontFamily: 'Inter</style><script>', title: '</title><script>alert(1)</script>' },
      '@font-face {}',
    );
    expect(html.startsWith('<!DOCTYPE html>\n<html lang="fr">')).toBe(true);
    const ids = [...html.matchAll(/<style id="([^"]+)">/g)].map((m) => m[1]);
    expect(ids).toEqual(['preview-fonts', 'preview-base-styles', 'preview-print-overrides']);
    expect(html).not.toContain('<script>');
    expect(html).toContain('<title>&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;</title>');
    expect(html).toContain('style="--a: 1&quot; onload=&quot;alert(1)"');
    expect(html).toContain('font-family: "Interstylescript", sans-serif !important');
  });

  it('embeds an unknown family as four Inter weights named "Inter", cached for any other unknown family', async () => {
    vi.useRealTimers();
    const fetched = vi.fn(async (url: string) => new Response(new Blob([new Uint8Array([1, 2, 3])], { type: 'font/woff2' }), { status: 200, headers: { 'x-url': url } }));
    vi.stubGlobal('fetch', fetched);
    const css = await loadFontFaceCss('Comic');
    expect([...css.matchAll(/font-family: "([^"]+)"; font-style: normal; font-weight: (\d+); font-display: block; src: url\("data:font\/woff2;base64,AQID"\) format\("woff2"\)/g)].map((m) => [m[1], m[2]])).toEqual([
      ['Inter', '400'],
      ['Inter', '500'],
      ['Inter', '600'],
      ['Inter', '700'],
    ]);
    expect(await loadFontFaceCss('Manrope')).toBe(css);
    expect(fetched).toHaveBeenCalledTimes(4);
  });

  it('waits for every embedded weight of the family, a weight that fails to load included', async () => {
    vi.useRealTimers();
    const loaded: string[] = [];
    let ready = false;
    const fonts = {
      load: async (font: string) => {
        loaded.push(font);
        if (font.startsWith('600')) throw new Error('no such weight');
        return [];
      },
      ready: new Promise((resolve) => setTimeout(resolve, 5)).then(() => (ready = true)),
    };
    await waitForFonts({ fonts } as unknown as Document, 'Inter');
    expect(loaded).toEqual(['400 10pt "Inter"', '500 10pt "Inter"', '600 10pt "Inter"', '700 10pt "Inter"']);
    expect(ready).toBe(true);
  });

  it('without a font interface waits a moment instead, and fails nothing', async () => {
    vi.useFakeTimers();
    let done = false;
    void waitForFonts({} as Document, 'Inter').then(() => (done = true));
    await vi.advanceTimersByTimeAsync(299);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(done).toBe(true);
  });

  it('gives "" and says which family failed when a weight cannot be had', async () => {
    vi.useRealTimers();
    let calls = 0;
    vi.stubGlobal('fetch', async () => (++calls === 3 ? new Response('', { status: 404 }) : new Response('x')));
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(await loadFontFaceCss('Lora')).toBe('');
    expect(errors.mock.calls[0]?.[0]).toBe('Failed to inline font Lora for print:');
    errors.mockRestore();
  });
});
