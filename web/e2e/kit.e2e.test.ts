// The screen kit in Debian's Chromium, on its development harness: typing and saving, locks,
// the save shortcut under dialogs and in tabs, message boxes, action outcomes, and every
// field's reading of what is typed; date cases in two time zones. No request may leave the
// page's origin (flags and fonts are bundled).
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { type KitGlobals, type KitPage, type KitServer, kitPageOptions, openKitPage, startKitServer } from './kitPage';
import { type ReusedPage, reusedPage } from './support/reusedPage';

let server: KitServer;
// One page per time zone, each block's harness a new document of it on empty storage (a
// context's time zone is fixed when it is made).
const pagesByZone = new Map<string, ReusedPage>();
const pagesIn = (zone: string): ReusedPage => {
  let pages = pagesByZone.get(zone);
  if (!pages) pagesByZone.set(zone, (pages = reusedPage(server.browser, kitPageOptions(zone))));
  return pages;
};
beforeAll(async () => {
  server = await startKitServer();
});
afterAll(async () => {
  for (const pages of pagesByZone.values()) await pages.close();
  await server?.close();
});

const record = (page: Page, endpoint: string, id: string) =>
  page.evaluate(([e, i]) => (window as unknown as KitGlobals).kitHarness.record(e!, i!), [endpoint, id]);
const log = (page: Page) => page.evaluate(() => JSON.parse(JSON.stringify((window as unknown as KitGlobals).kitHarness.log)));
const field = (page: Page, scope: string, name: string) => page.locator(`[data-testid=${scope}] [data-field=${name}]`);

function expectSameOrigin(kit: KitPage) {
  const outside = kit.requests.filter((url) => !url.startsWith(server.origin) && !url.startsWith('data:') && !url.startsWith('blob:'));
  expect(outside).toEqual([]);
}

describe('typing, saving and locks', () => {
  let kit: KitPage;
  beforeAll(async () => {
    kit = await openKitPage(server, pagesIn('Europe/Paris'));
  });
  afterAll(async () => {
    expectSameOrigin(kit);
    await kit.close();
  });

  it('a typed text stays out of the store until blur, and Ctrl+S while typing saves it', async () => {
    const { page } = kit;
    const input = field(page, 'client-c1', 'Reference').locator('input');
    await input.click();
    await input.press('Control+a');
    await input.pressSequentially('CL-NEUF');
    expect((await record(page, 'client', 'c1'))!.Reference).toBe('CL-001');
    expect(await page.evaluate(() => (window as unknown as KitGlobals).kitHarness.modified('client', 'c1'))).toBe(false);
    expect(await field(page, 'client-c1', 'Reference').getAttribute('class')).not.toContain('field-modified');
    await page.keyboard.press('Control+s');
    const after = await log(page);
    expect(after.saves.at(-1)).toMatchObject({ tab: 't1', Reference: 'CL-NEUF' });
    expect(after.flushes).toContain('t1');
    // The flush gave the focus back to the input.
    expect(await input.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await field(page, 'client-c1', 'Reference').getAttribute('class')).toContain('field-modified');
  });

  it('locked fields are disabled with their reason; outside its sheet an unknown lock asks to open it; access None renders nothing', async () => {
    const { page } = kit;
    const cases: [string, string, string][] = [
      ['client-c1', 'ChorusCommitmentNumber', 'Cochez « Portail Chorus » pour renseigner ces champs'],
      ['client-c1', 'Balance', 'Calculé automatiquement'],
      ['client-c3', 'Balance', 'Calculé automatiquement'],
      ['client-c3', 'Reference', 'Fiche marquée pour suppression : enregistrez pour supprimer, ou annulez'],
      ['legal-le1', 'ReducedVatDate', 'Ouvrez la fiche pour modifier ce champ'],
    ];
    for (const [scope, name, reason] of cases) {
      expect(await field(page, scope, name).getAttribute('title'), `${scope} ${name}`).toBe(reason);
      expect(await field(page, scope, name).locator('input').first().getAttribute('readonly'), `${scope} ${name}`).not.toBeNull();
    }
    expect(await page.locator('[data-testid=client-c4] [data-field]').count()).toBe(0);
  });

  it('Ctrl+S is left alone under a confirmation, saves with a dropdown open, and only in the active tab', async () => {
    const { page } = kit;
    await page.evaluate(() => {
      const w = window as unknown as { prevented: boolean[] };
      w.prevented = [];
      window.addEventListener('keydown', (e) => e.key === 's' && w.prevented.push(e.defaultPrevented));
    });
    const before = (await log(page)).saves.length;
    await page.getByTestId('open-confirm').click();
    await page.locator('[data-dialog-backdrop]').waitFor();
    await page.keyboard.press('Control+s');
    expect((await log(page)).saves.length).toBe(before);
    expect(await page.evaluate(() => (window as unknown as { prevented: boolean[] }).prevented)).toEqual([false]);
    await page.locator('[data-dialog-backdrop]').click({ position: { x: 5, y: 5 } });
    await expect.poll(async () => (await log(page)).confirms).toEqual([false]);
    await expect.poll(() => page.locator('[data-dialog-backdrop]').count()).toBe(0);

    await page.getByTestId('option-list').getByRole('button', { name: 'Villes' }).click();
    await page.getByTestId('option-list').locator('[data-dropdown-list]').waitFor();
    await page.keyboard.press('Control+s');
    expect((await log(page)).saves.length).toBe(before + 1);
    await page.keyboard.press('Escape');

    await page.locator('[data-tab=t2]').click();
    await page.keyboard.press('Control+s');
    const saves = (await log(page)).saves;
    expect(saves.length).toBe(before + 2);
    expect(saves.at(-1).tab).toBe('t2');
    await page.locator('[data-tab=t1]').click();
  });

  it('message boxes stack and keep line breaks', async () => {
    const { page } = kit;
    await page.evaluate(() => {
      const { notify } = (window as unknown as KitGlobals).kitHarness;
      notify.error('Ligne 1\nLigne 2');
      notify.info('Deuxième');
    });
    const messages = page.locator('[data-dialog-message]');
    // Each box mounts in a root of its own, rendered on the next frame.
    await expect.poll(() => messages.count()).toBe(2);
    expect(await messages.first().innerText()).toBe('Ligne 1\nLigne 2');
    await page.getByRole('button', { name: 'OK' }).last().click();
    await page.getByRole('button', { name: 'OK' }).click();
    await expect.poll(() => messages.count()).toBe(0);
  });

  it.each([
    ['X', 'code X'],
    [null, 'code 409'],
  ])('a rejection with error code %s shows "%s"', async (errorCode, shown) => {
    const { page } = kit;
    await page.evaluate((code) => {
      (window as unknown as KitGlobals).kitHarness.handleUcaOutcome({ outcome: 'rejected', errorCode: code, status: 409 }, { label: 'Générer' });
    }, errorCode);
    const message = page.locator('[data-dialog-message]');
    expect(await message.innerText()).toContain(shown);
    await page.getByRole('button', { name: 'OK' }).click();
    await expect.poll(() => message.count()).toBe(0);
  });

  it('reads times, numbers, e-mails, phones, colours and rich texts', async () => {
    const { page } = kit;
    const time = page.getByTestId('time-probe').locator('input');
    for (const [typed, stored] of [
      ['8h', '08:00'],
      ['1430', '14:30'],
      ['25:00', '14:30'],
    ]) {
      await time.fill(typed!);
      await time.press('Tab');
      expect(await page.getByTestId('time-value').innerText(), typed).toBe(stored);
    }

    const copies = field(page, 'client-c1', 'InvoiceCopyNumber').locator('input');
    for (const [typed, stored] of [
      ['2.5', 3],
      ['-1.5', -1],
      ['1,5', 2],
    ] as const) {
      await copies.fill(typed);
      await copies.press('Enter');
      expect((await record(page, 'client', 'c1'))!.InvoiceCopyNumber, typed).toBe(stored);
    }

    const mail = field(page, 'client-c1', 'Email').locator('input');
    await mail.fill(' A@B.FR ');
    await mail.press('Enter');
    expect((await record(page, 'client', 'c1'))!.Email).toBe('a@b.fr');

    const phone = field(page, 'client-c1', 'MobilePhone');
    await phone.locator('input').fill('0612345678');
    await phone.locator('input').press('Tab');
    expect((await record(page, 'client', 'c1'))!.MobilePhone).toBe('+33612345678');
    await phone.locator('input').fill('+32 470 12 34 56');
    await phone.locator('input').press('Tab');
    expect(await phone.locator('[data-phone-country]').getAttribute('data-phone-country')).toBe('BE');
    expect((await record(page, 'client', 'c1'))!.MobilePhone).toBe('+32470123456');
    const flag = await phone.locator('[data-phone-country] img').getAttribute('src');
    expect(flag).toBeTruthy();

    const color = page.getByTestId('color-probe').locator('input');
    await color.fill('f80');
    await color.press('Enter');
    expect(await page.getByTestId('color-value').innerText()).toBe('#ff8800');

    const editor = page.locator('[data-testid=comment-cm1] .ProseMirror');
    await editor.click();
    await page.keyboard.press('Control+a');
    await page.keyboard.press('Backspace');
    await time.click();
    expect((await record(page, 'comment', 'cm1'))!.RtfText).toBeNull();
    // A text left with an image alone is kept.
    const image = '<p><img src="data:image/gif;base64,R0lGODlhAQABAAAAACw=">x</p>';
    await page.evaluate((html) => (window as unknown as KitGlobals).kitHarness.update('comment', 'cm1', { RtfText: html }), image);
    expect((await record(page, 'comment', 'cm1'))!.RtfText).toBe(image);
    await editor.click();
    await page.keyboard.press('End');
    await page.keyboard.press('Backspace');
    await time.click();
    const kept = (await record(page, 'comment', 'cm1'))!.RtfText as string;
    expect(kept).toContain('<img');
    expect(kept).not.toContain('x</p>');
  });
});

describe.each(['Europe/Paris', 'America/Martinique'])('dates in %s', (zone) => {
  let kit: KitPage;
  beforeAll(async () => {
    kit = await openKitPage(server, pagesIn(zone));
  });
  afterAll(async () => {
    expectSameOrigin(kit);
    await kit.close();
  });

  it('typing 1,2,0,3,2,5 stores 2025-03-12 at the sixth digit and shows 12/03/25', async () => {
    const { page } = kit;
    const input = field(page, 'client-c1', 'UmrDate').locator('input').first();
    await input.click();
    await page.keyboard.press('Home');
    for (const digit of '12032') await page.keyboard.press(digit);
    expect((await record(page, 'client', 'c1'))!.UmrDate).toBeNull();
    await page.keyboard.press('5');
    expect((await record(page, 'client', 'c1'))!.UmrDate).toBe('2025-03-12');
    await page.keyboard.press('Tab');
    expect(await input.inputValue()).toBe('12/03/25');
  });

  it('pasting 15/08/2026 stores 2026-08-15', async () => {
    const { page } = kit;
    const input = field(page, 'client-c1', 'UmrDate').locator('input').first();
    await input.click();
    await input.evaluate((el) => {
      const data = new DataTransfer();
      data.setData('text', '15/08/2026');
      el.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    expect((await record(page, 'client', 'c1'))!.UmrDate).toBe('2026-08-15');
    await page.keyboard.press('Tab');
    expect(await input.inputValue()).toBe('15/08/26');
  });

  it('keeps a date set from outside while it has the focus: leaving it writes nothing back', async () => {
    const { page } = kit;
    const input = field(page, 'client-c1', 'UmrDate').locator('input').first();
    await page.evaluate(() => (window as unknown as KitGlobals).kitHarness.update('client', 'c1', { UmrDate: null }));
    await input.click();
    // A date computed from another field (an end from a duration) lands while the focus is here.
    await page.evaluate(() => (window as unknown as KitGlobals).kitHarness.update('client', 'c1', { UmrDate: '2026-04-30' }));
    await expect.poll(() => input.inputValue()).toBe('30/04/26');
    await page.keyboard.press('Tab');
    expect((await record(page, 'client', 'c1'))!.UmrDate).toBe('2026-04-30');
    expect(await input.inputValue()).toBe('30/04/26');
    // Typed after such a change, the entry is still the user's.
    await input.click();
    await page.keyboard.press('Home');
    for (const digit of '010526') await page.keyboard.press(digit);
    await page.keyboard.press('Tab');
    expect((await record(page, 'client', 'c1'))!.UmrDate).toBe('2026-05-01');
  });

  it('with a time part, a date gets 08:00 and an emptied time stores midnight', async () => {
    const { page } = kit;
    const pair = field(page, 'appointment-a1', 'InputDatetime');
    const date = pair.locator('input').first();
    await date.click();
    await page.keyboard.press('Home');
    for (const digit of '120325') await page.keyboard.press(digit);
    expect((await record(page, 'appointment', 'a1'))!.InputDatetime).toBe('2025-03-12T08:00:00');
    const time = pair.locator('input').nth(1);
    await time.fill('');
    await time.press('Tab');
    expect((await record(page, 'appointment', 'a1'))!.InputDatetime).toBe('2025-03-12T00:00:00');
  });
});
