// The desktop suite's steps for the demo company's billing and lists in the real host: the
// articles' overhead read as a rate, a view named with a space typed key by key, the planning
// header's tooltips following a change of language, a new quotation for a client keeping the
// company it belongs to (or saying why it is to choose), and a line of the library coming
// with its client's VAT, totalled. Registered by desktop.e2e.test.mjs, with its helpers.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { DAY, cents } from '../../web/e2e/support/daysWork.mjs';
import { startDevserver, startHost, stop, until } from './support/host.mjs';

export function demoBillingSteps({ drive, signIn, password, withShotOnFailure }) {
  describe('the demo company\'s VAT and lists in the real window', () => {
    let server, host, session, page, day, shoot;

    it('signs in; the articles list reads the overhead as a rate', async () => {
      server = await startDevserver({ day: DAY, password });
      ({ host, session } = await startHost({ name: 'demo-billing', environment: { VORLANE_BUSINESS_API_URL: server.api } }));
      ({ page, day, shoot } = drive(session));
      await withShotOnFailure(shoot, 'demo-articles', async () => {
        await page.getByRole('button', { name: 'Se connecter' }).waitFor({ timeout: 90_000 });
        await signIn(page);
        await day.openModule('Articles');
        const cells = page.locator('[data-testid="generic-list-page"][data-endpoint="article"] td[data-field="OverheadCost"]');
        await cells.first().waitFor();
        const texts = await cells.evaluateAll((els) => els.map((e) => e.innerText.replace(/[\u00a0\u202f]/g, ' ').trim()));
        assert.ok(texts.length > 5 && texts.every((t) => /^10(,00)? ?%$/.test(t)), JSON.stringify(texts.slice(0, 5)));
        await shoot('demo-articles-overhead-rate');
      });
    });

    it('a new view of the articles list named "Stock W1", typed key by key, keeps its space', async () => {
      assert.ok(page, 'not signed in');
      await withShotOnFailure(shoot, 'demo-view-name', async () => {
        const list = page.locator('[data-testid="generic-list-page"][data-endpoint="article"]');
        await list.locator('button[title="Configurer les colonnes"]').first().click();
        const modal = page.locator('[data-testid="table-config-modal"]');
        await modal.waitFor();
        await modal.locator('[data-tab="views"]').getByRole('button', { name: 'Nouvelle vue' }).click();
        const name = modal.locator('[data-tab="views"] input[aria-label="Nom"]');
        await name.fill('Stock W1');
        await until(async () => (await name.inputValue()) === 'Stock W1', 'the name as typed');
        await shoot('demo-view-name-with-space');
        await modal.getByRole('button', { name: 'Annuler' }).last().click();
        await until(async () => (await modal.count()) === 0, 'the configuration closed');
      });
    });

    it('the planning header\'s tooltips follow a change of language', async () => {
      assert.ok(page, 'not signed in');
      const switchTo = async (language) => {
        await page.getByTestId('user-menu').click();
        await page.getByTestId('menu-language').click();
        await page.locator(`[data-language-choice="${language}"]`).click();
        await page.getByTestId('user-menu').click();
      };
      await withShotOnFailure(shoot, 'demo-planning-tooltips', async () => {
        await day.openModule('Planning');
        const action = page.locator('[data-planning-header] [data-action-id="assignToApp"]').first();
        await action.waitFor();
        assert.equal(await action.getAttribute('title'), 'Assigner à Ovrek');
        await switchTo('en');
        await until(async () => (await action.getAttribute('title')) === 'Assign to Ovrek', 'the English tooltip');
        await shoot('demo-planning-tooltips-en');
        await switchTo('fr');
        await until(async () => (await action.getAttribute('title')) === 'Assigner à Ovrek', 'the French tooltip again');
      });
    });

    it('a new quotation for the dentist: its company kept or said to choose; a library line at 20 %, totalled', async () => {
      assert.ok(page, 'not signed in');
      await withShotOnFailure(shoot, 'demo-quotation', async () => {
        await day.newFromList('Devis');
        await day.choose('Client', 'Cabinet Dentaire Rivière', 'Cabinet');
        const company = page.locator('[data-entity-sheet]:visible [data-field="AgencyId"]').first();
        await until(async () => (await company.innerText()).trim() !== '', 'the company field');
        const shown = (await company.innerText()).replace(/\s+/g, ' ');
        assert.ok(/Agence de (Lyon|Grenoble)/.test(shown) || shown.includes('Société à choisir'), shown);
        await shoot('demo-quotation-company');
        await day.quotation.openLines();
        await day.quotation.addWithPlus('ART000002');
        await until(async () => (await day.quotation.totals()).vat > 0, 'the VAT of the line');
        const totals = await day.quotation.totals();
        assert.equal(totals.vat, cents(totals.ht * 0.2));
        assert.equal(totals.ttc, cents(totals.ht + totals.vat));
        await shoot('demo-quotation-library-line-vat');
      });
      await session.quit().catch(() => {});
      await stop(host);
      await stop(server.child);
    });
  });
}
