// The sign-in page in Debian's Chromium against the devserver, which serves the built page
// (web/dist) and both services from one origin: sign-in and sign-out, the authenticator
// set-up and the code card, the password reset, the customer switch and what browser storage
// keeps. Build the page and the native devserver first.
import { type ChildProcess, spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { webDist } from '../tools/webDist.ts';
import { openBrowser } from './support/browser.ts';
import { installFakeDesktopBridge } from './support/fakeDesktopBridge.ts';
import { base32Decode, totp } from './support/totp.ts';

const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const repo = path.resolve(webDir, '..');
const devserverBin = process.env.VORLANE_DEVSERVER_BIN ?? path.join(repo, 'build/bin/vorlane-devserver');
const password = randomBytes(12).toString('hex');
// The devserver keeps the mails it is asked to send here, one .eml file each.
const outbox = mkdtempSync(path.join(tmpdir(), 'vorlane-session-outbox-'));
const mails = () => readdirSync(outbox).filter((f) => f.endsWith('.eml')).sort();

let server: ChildProcess;
let baseUrl: string;
let browser: Browser;
let context: BrowserContext;
let page: Page;
let consoleLines: string[];
let pageErrors: string[];

beforeAll(async () => {
  if (!existsSync(path.join(webDist(), 'index.html'))) throw new Error(`no built page in ${webDist()}: run \`npm run build\` first`);
  if (!existsSync(devserverBin)) throw new Error(`no devserver at ${devserverBin}: build the native tree first`);
  server = spawn(devserverBin, ['--port', '0', '--db', ':memory:', '--demo', 'none', '--threads', '2', '--static', webDist(), '--outbox', outbox], {
    stdio: ['ignore', 'pipe', 'ignore'],
    env: { ...process.env, VORLANE_DEV_TOKEN: randomBytes(24).toString('hex'), VORLANE_DEV_DEMO_PASSWORD: password },
  });
  const lines = createInterface({ input: server.stdout! });
  const port = await new Promise<string>((resolve, reject) => {
    server.once('exit', (code) => reject(new Error(`devserver exited with ${code}`)));
    lines.on('line', (line) => {
      const m = /^listening on http:\/\/127\.0\.0\.1:(\d+)$/.exec(line);
      if (m) resolve(m[1]!);
    });
  });
  baseUrl = `http://127.0.0.1:${port}/`;
  browser = await openBrowser();
});

afterAll(async () => {
  rmSync(outbox, { recursive: true, force: true });
  await browser?.close();
  if (server && server.exitCode === null) {
    const exited = new Promise((resolve) => server.once('exit', resolve));
    server.kill('SIGTERM');
    await exited;
  }
});

beforeEach(async () => {
  // One context per test: its own local and session storage.
  context = await browser.newContext({ locale: 'fr-FR', permissions: ['clipboard-read', 'clipboard-write'] });
  // Two files run at a time, on a machine that may be busy: a page takes longer to answer.
  context.setDefaultTimeout(30_000);
  page = await context.newPage();
  consoleLines = [];
  pageErrors = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => pageErrors.push(e.message));
});

afterEach(async () => {
  await context.close();
  expect(pageErrors).toEqual([]);
});

const stored = async () =>
  JSON.parse((await page.evaluate(() => localStorage.getItem('vorlane_auth'))) ?? 'null') as Record<string, unknown> | null;

async function signIn(name: string, remember: boolean) {
  await page.getByPlaceholder("Entrez votre nom d'utilisateur").fill(name);
  await page.getByPlaceholder('Entrez votre mot de passe').fill(password);
  const box = page.getByRole('checkbox', { name: 'Se souvenir de moi' });
  if ((await box.isChecked()) !== remember) await box.click();
  await page.getByRole('button', { name: 'Se connecter' }).click();
}

async function pasteCode(text: string) {
  const first = page.getByTestId('code-digit-0');
  await first.focus();
  await page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text', t);
    document.activeElement!.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

const digits = () => Promise.all([0, 1, 2, 3, 4, 5].map((i) => page.getByTestId(`code-digit-${i}`).inputValue()));
const spaced = (code: string) => `${code.slice(0, 3)} ${code.slice(3)}`;

describe('sign-in page', () => {
  it('signs in, keeps only the user name, signs out for good, and forgets it when unticked', async () => {
    await page.goto(baseUrl);
    await signIn('claire.martin', true);
    await expect.poll(() => page.getByTestId('session-user').textContent()).toBe('claire.martin');
    expect(await page.getByTestId('session-customer').textContent()).toBe('Thermiservice Lyon');
    const record = await stored();
    expect(record).toMatchObject({ rememberMe: true, savedUsername: 'claire.martin', savedPassword: null, trustedDeviceToken: null });
    expect(JSON.stringify(record)).not.toContain(password);
    expect(consoleLines).toContain('WARNING: Password NOT saved in localStorage for security reasons');

    // A reload keeps the session.
    await page.reload();
    await page.getByTestId('user-menu').waitFor();

    // While the restored session's shell is still being drawn, its user button can be drawn
    // anew right after a click, closed again (seen once on a busy machine): clicked until the
    // menu shows.
    const logout = page.getByTestId('logout');
    await expect
      .poll(async () => {
        if (!(await logout.isVisible())) await page.getByTestId('user-menu').click();
        return logout.isVisible();
      })
      .toBe(true);
    await logout.click();
    await page.getByTestId('credentials').waitFor();
    expect(await page.getByPlaceholder("Entrez votre nom d'utilisateur").inputValue()).toBe('claire.martin');
    expect(await page.getByPlaceholder('Entrez votre mot de passe').inputValue()).toBe('');
    expect(await page.getByRole('checkbox', { name: 'Se souvenir de moi' }).isChecked()).toBe(true);
    expect(await stored()).toMatchObject({ user: null, token: null, savedUsername: 'claire.martin' });

    // No password was kept, so no later start signs in by itself.
    await page.reload();
    await page.getByTestId('credentials').waitFor();
    await page.waitForTimeout(300);
    expect(await page.getByTestId('session-user').count()).toBe(0);
    expect(consoleLines).not.toContain('Auto-login: attempting automatic connection...');

    await page.getByRole('checkbox', { name: 'Se souvenir de moi' }).click();
    await expect.poll(async () => (await stored())?.savedUsername).toBeNull();
    expect(await stored()).toMatchObject({ rememberMe: false, user: null, token: null, savedPassword: null });
    expect(consoleLines).toContain('Credentials cleared (remember me disabled)');
  });

  it('shows the refusal of a wrong password and of an unreachable service', async () => {
    await page.goto(baseUrl);
    await page.getByPlaceholder("Entrez votre nom d'utilisateur").fill('claire.martin');
    await page.getByPlaceholder('Entrez votre mot de passe').fill('not-the-password');
    await page.getByRole('button', { name: 'Se connecter' }).click();
    await expect.poll(() => page.getByTestId('login-error').textContent()).toBe('Erreur HTTP 401');
    expect(await stored()).toBeNull();

    // A second page of the same browser would be a detached window of the first: this one is
    // another browser's first window.
    const otherContext = await browser.newContext({ locale: 'fr-FR' });
    const other = await otherContext.newPage();
    await other.addInitScript(() => {
      (window as { __VORLANE_SERVICE_ROOTS__?: unknown }).__VORLANE_SERVICE_ROOTS__ = { authApiUrl: 'http://127.0.0.1:9/auth/' };
    });
    const lines: string[] = [];
    other.on('console', (m) => lines.push(m.text()));
    await other.goto(baseUrl);
    await other.getByPlaceholder("Entrez votre nom d'utilisateur").fill('claire.martin');
    await other.getByPlaceholder('Entrez votre mot de passe').fill(password);
    await other.getByRole('button', { name: 'Se connecter' }).click();
    await expect.poll(() => other.getByTestId('login-error').textContent()).toBe("Le serveur n'est pas joignable.");
    expect(lines.some((l) => l.includes('Authentication failed:') && l.includes('ApiError'))).toBe(true);
    await otherContext.close();
  });

  it('does not restore a stored session whose expiry has passed', async () => {
    await page.addInitScript(() => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('vorlane_auth', JSON.stringify({
        user: { id: 'u', username: 'claire.martin', email: 'e', role: 'user', customerId: 'c', customerName: 'Old', lastLogin: '2026-01-01T00:00:00Z' },
        token: 'old-token', tokenExpires: new Date(Date.now() - 60_000).toISOString(), rememberMe: true, savedUsername: 'claire.martin',
      }));
    });
    await page.goto(baseUrl);
    await page.getByTestId('credentials').waitFor();
    expect(await page.getByPlaceholder("Entrez votre nom d'utilisateur").inputValue()).toBe('claire.martin');
  });

  it('sets up the authenticator, refuses a letter and a wrong code, then signs in with a pasted code; the code card next time', async () => {
    await page.goto(baseUrl);
    await signIn('julien.bernard', false);
    await page.getByTestId('two-factor-setup').waitFor();
    await page.getByTestId('two-factor-qr').waitFor();
    const key = base32Decode((await page.getByTestId('two-factor-key').textContent())!);
    // Copying puts the key without blanks on the clipboard.
    await page.getByRole('button', { name: 'Copier la clé' }).click();
    expect(await page.evaluate(() => navigator.clipboard.readText())).toMatch(/^[a-z2-7]{32}$/);

    await page.getByTestId('code-digit-0').focus();
    await page.keyboard.press('a');
    expect(await digits()).toEqual(['', '', '', '', '', '']);
    expect(await page.evaluate(() => document.activeElement?.getAttribute('data-testid'))).toBe('code-digit-0');

    const now = Date.now() / 1000;
    const right = totp(key, now);
    const wrong = right === '000000' ? '111111' : '000000';
    await pasteCode(spaced(wrong));
    await expect.poll(() => page.getByTestId('two-factor-error').textContent()).toBe('Erreur de vérification du code');
    expect(await digits()).toEqual(['', '', '', '', '', '']);
    expect(await page.evaluate(() => document.activeElement?.getAttribute('data-testid'))).toBe('code-digit-0');

    await pasteCode('12345'); // five digits: nothing
    expect(await digits()).toEqual(['', '', '', '', '', '']);

    await pasteCode(spaced(right));
    await expect.poll(() => page.getByTestId('session-user').textContent()).toBe('julien.bernard');

    await page.getByTestId('user-menu').click();
    await page.getByTestId('logout').click();
    await page.getByTestId('credentials').waitFor();
    await signIn('julien.bernard', false);
    await page.getByTestId('two-factor-verify').waitFor();
    // The answer is held back a moment, to see the pasted digits in their boxes.
    await page.route('**/auth/api/auth/login/2fa', async (route) => {
      await new Promise((r) => setTimeout(r, 400));
      await route.continue();
    });
    await pasteCode(spaced(wrong));
    expect(await digits()).toEqual(wrong.split(''));
    await expect.poll(() => page.getByTestId('two-factor-error').textContent()).toBe('Erreur de vérification du code');
    expect(await digits()).toEqual(['', '', '', '', '', '']);
    // The code of the set-up may not serve twice: type the next step's, digit by digit.
    const next = totp(key, now + 30);
    await page.getByTestId('code-digit-0').focus();
    await page.keyboard.type(next);
    await expect.poll(() => page.getByTestId('session-user').textContent()).toBe('julien.bernard');
  });

  it('sends a password reset to the remembered address, read back from the outbox; an invalid address is refused and writes nothing', async () => {
    await page.goto(baseUrl);
    await signIn('claire.martin@thermiservice.fr', true);
    await page.getByTestId('user-menu').waitFor();
    await page.getByTestId('user-menu').click();
    await page.getByTestId('logout').click();
    await page.getByRole('button', { name: 'Mot de passe oublié ?' }).click();
    const email = page.getByPlaceholder('Entrez votre email');
    expect(await email.inputValue()).toBe('claire.martin@thermiservice.fr');

    // A name that is no address: refused with the reset's message, and no mail is written.
    const before = mails();
    await email.fill('claire');
    await page.getByRole('button', { name: "Envoyer l'email" }).click();
    await expect.poll(() => page.getByRole('alert').textContent()).toBe("Impossible d'envoyer l'email de réinitialisation");
    expect(mails()).toEqual(before);

    await email.fill('claire.martin@thermiservice.fr');
    await page.getByRole('button', { name: "Envoyer l'email" }).click();
    const success = page.getByTestId('forgot-password-success');
    await success.waitFor();
    expect(await success.textContent()).toContain('Un email a été envoyé à claire.martin@thermiservice.fr.');
    const added = mails().filter((f) => !before.includes(f));
    expect(added).toHaveLength(1);
    const mail = readFileSync(path.join(outbox, added[0]!), 'utf8');
    expect(mail).toContain('\r\nTo: <claire.martin@thermiservice.fr>\r\n');
    expect(mail).toMatch(/\r\nSubject: =\?UTF-8\?B\?[A-Za-z0-9+/=]+\?=\r\n/);
    const subject = /\r\nSubject: =\?UTF-8\?B\?([A-Za-z0-9+/=]+)\?=/.exec(mail)![1]!;
    expect(Buffer.from(subject, 'base64').toString('utf8')).toBe('Réinitialisation du mot de passe');
    expect(mail).toMatch(new RegExp(`${baseUrl.replace(/[.]/g, '\\.')}auth/reset-password\\?token=[A-Za-z0-9_-]{43}\r\n`));
  });

  it('moves a superadmin to another customer, never to the current one', async () => {
    await page.goto(baseUrl);
    await signIn('superadmin', false);
    await page.getByTestId('user-menu').waitFor();
    await page.getByTestId('user-menu').click();
    await page.getByTestId('switch-customer').click();
    const dialog = page.getByTestId('switch-customer-dialog');
    const select = dialog.getByRole('combobox');
    await select.waitFor();
    const confirm = dialog.getByRole('button', { name: 'Valider' });
    expect(await select.locator('option:checked').textContent()).toBe('Thermiservice Lyon');
    expect(await confirm.isDisabled()).toBe(true);
    await select.selectOption({ label: 'Climatech Provence' });
    expect(await confirm.isDisabled()).toBe(false);
    await confirm.click();
    await expect.poll(() => page.getByTestId('session-customer').textContent(), { timeout: 10_000 }).toBe('Climatech Provence');
    expect(await stored()).toMatchObject({ user: { customerName: 'Climatech Provence' } });
  });
});

describe('sign-in background', () => {
  it('catches the eight chips under the pointer, flies them to the centre and brings them back', async () => {
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.goto(baseUrl);
    await page.getByTestId('credentials').waitFor();
    const chips = page.locator('[data-chip]');
    expect(await chips.count()).toBe(8);
    // The page notes itself, frame by frame, what the burst and the fade drew: a test process
    // slowed by other work looks seldom and could look past either.
    await page.evaluate(() => {
      const seen = { litPixels: 0, lowestOpacity: 1 };
      (window as unknown as { chase: typeof seen }).chase = seen;
      const canvas = document.querySelector<HTMLCanvasElement>('[data-testid="login-background"] canvas')!;
      const first = document.querySelector<HTMLElement>('[data-chip]')!;
      const watch = () => {
        const all = document.querySelectorAll('[data-chip][data-caught="true"]').length === 8;
        if (all || seen.lowestOpacity < 1) seen.lowestOpacity = Math.min(seen.lowestOpacity, Number(getComputedStyle(first).opacity));
        if (all && seen.litPixels <= 100) {
          const data = canvas.getContext('2d')!.getImageData(0, 0, canvas.width, canvas.height).data;
          let lit = 0;
          for (let i = 3; i < data.length; i += 4) if (data[i]! > 0) lit++;
          seen.litPixels = Math.max(seen.litPixels, lit);
        }
        requestAnimationFrame(watch);
      };
      requestAnimationFrame(watch);
    });
    const chase = () => page.evaluate(() => (window as unknown as { chase: { litPixels: number; lowestOpacity: number } }).chase);
    for (let i = 0; i < 8; i++) {
      const chip = chips.nth(i);
      // The chip drifts and flees the pointer: aim again until it is caught.
      await expect
        .poll(async () => {
          const box = await chip.boundingBox();
          if (box) await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
          return chip.getAttribute('data-caught');
        }, { interval: 50, timeout: 10_000 })
        .toBe('true');
    }
    // All caught: the logo is drawn in particles on the layer's canvas...
    await expect.poll(async () => (await chase()).litPixels, { timeout: 3_000 }).toBeGreaterThan(100);
    // ...the chips gather and fade, then come back free 1.5 s later.
    await expect.poll(async () => (await chase()).lowestOpacity, { timeout: 5_000 }).toBeLessThan(0.5);
    await page.mouse.move(5, 5);
    await expect.poll(() => chips.evaluateAll((els) => els.every((el) => el.getAttribute('data-caught') === 'false')), { timeout: 5_000 }).toBe(true);
    expect(await chips.first().evaluate((el) => Number(getComputedStyle(el).opacity))).toBe(1);
  });
});

describe('inside the desktop shell (its bridge played by the test)', () => {
  const shellCalls = () => page.evaluate(() => (window as unknown as { __shellCalls: { cmd: string; args: Record<string, unknown> }[] }).__shellCalls);
  const vaultText = async () => {
    const file = JSON.parse((await page.evaluate(() => localStorage.getItem('fake-shell:credentials.hold'))) ?? '{}') as Record<string, Record<string, number[]>>;
    return Object.fromEntries(Object.entries(file.vorlane_auth ?? {}).map(([k, v]) => [k, JSON.parse(Buffer.from(v).toString('utf8'))]));
  };

  it('remembers the password in the vault: after a sign-out the next start signs in by itself', async () => {
    await page.addInitScript(installFakeDesktopBridge, { offer: null, contentLength: 0, chunks: [] });
    await page.goto(baseUrl);
    await signIn('claire.martin', true);
    await page.getByTestId('user-menu').waitFor();
    expect(await vaultText()).toMatchObject({ savedUsername: 'claire.martin', savedPassword: password, rememberMe: true });
    expect(await page.evaluate(() => localStorage.getItem('vorlane_auth'))).toBeNull();
    expect(consoleLines).not.toContain('WARNING: Password NOT saved in localStorage for security reasons');

    await page.getByTestId('user-menu').click();
    await page.getByTestId('logout').click();
    // The page reloaded by the sign-out stays on the sign-in page, with the password kept...
    await page.getByTestId('credentials').waitFor();
    await page.waitForTimeout(300);
    expect(await page.getByTestId('session-user').count()).toBe(0);
    expect(await vaultText()).toMatchObject({ token: null, user: null, savedPassword: password });
    expect(await page.getByPlaceholder('Entrez votre mot de passe').inputValue()).toBe(password);

    // ...and the next start signs in with it.
    await page.reload();
    await expect.poll(() => page.getByTestId('session-user').textContent()).toBe('claire.martin');
    expect(consoleLines).toContain('Auto-login: attempting automatic connection...');
    expect((await shellCalls()).filter((c) => c.cmd === 'vault|initialize').at(-1)!.args.snapshotPath).toBe(
      '/home/user/.local/share/fr.vorlane.app/credentials.hold',
    );
  });

  it('offers a published update, follows its download and restarts', async () => {
    await page.addInitScript(installFakeDesktopBridge, {
      offer: { rid: 5, currentVersion: '2026.9.6', version: '2026.9.7', body: '' },
      contentLength: 1000,
      chunks: [250, 250, 500],
    });
    await page.goto(baseUrl);
    const notice = page.getByTestId('update-notice');
    await expect.poll(() => notice.textContent()).toContain('Mise a jour 2026.9.7 disponible');
    await notice.getByRole('button', { name: 'Mettre a jour' }).click();
    await expect.poll(() => notice.textContent()).toContain('Mise a jour prete !');
    await notice.getByRole('button', { name: 'Redemarrer' }).click();
    await expect.poll(async () => (await shellCalls()).map((c) => c.cmd)).toContain('process|restart');
    expect((await shellCalls()).find((c) => c.cmd === 'updater|download_and_install')!.args).toEqual({ rid: 5 });
    await notice.getByRole('button', { name: 'Fermer' }).click();
    expect(await notice.count()).toBe(0);
  });

  it('shows no notice when nothing is published', async () => {
    await page.addInitScript(installFakeDesktopBridge, { offer: null, contentLength: 0, chunks: [] });
    await page.goto(baseUrl);
    await page.getByTestId('credentials').waitFor();
    await expect.poll(async () => (await shellCalls()).map((c) => c.cmd)).toContain('updater|check');
    expect(await page.getByTestId('update-notice').count()).toBe(0);
  });
});
