// Debian's Chromium for the end-to-end tests: the one the run's global set-up started
// (./globalSetup.ts), shared by every test file, or a browser of the file's own when the
// file runs without that set-up.
import { type Browser, chromium, type Download } from 'playwright-core';
import { inject } from 'vitest';

export const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

/**
 * A connection to the shared Chromium. The browser runs in another process: a download has
 * no local path (`download.path()` throws), read it with `downloadedText` or save it with
 * `download.saveAs(file)`. Its `close()` closes the file's contexts and the
 * connection, not the browser; contexts of one file never see another file's storage.
 */
export async function openBrowser(): Promise<Browser> {
  let endpoint: string | undefined;
  try {
    endpoint = inject('chromiumEndpoint');
  } catch {
    endpoint = undefined;
  }
  if (endpoint) return chromium.connect(endpoint);
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
}

/** A download's content as text (read through Playwright, as the browser is remote). */
export async function downloadedText(download: Download): Promise<string> {
  const stream = await download.createReadStream();
  const chunks: Buffer[] = [];
  for await (const chunk of stream) chunks.push(chunk as Buffer);
  return Buffer.concat(chunks).toString('utf8');
}
