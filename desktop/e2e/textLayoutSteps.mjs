// The desktop suite's steps for texts that do not fit, in the real host: a filter of 10,000
// characters cut with an ellipsis, its "×" shown, over a list left empty that says so on page
// 1 of 1; the tools' long names cut with an ellipsis and the article list's prices whole; the
// quotation sheet in Spanish, its long labels cut with an ellipsis and nothing
// sideways. Registered by desktop.e2e.test.mjs, with its helpers.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { DAY } from '../../web/e2e/support/daysWork.mjs';
import { startDevserver, startHost, stop } from './support/host.mjs';

export function textLayoutSteps({ drive, signIn, password, withShotOnFailure }) {
  describe('texts that do not fit, in the real window', () => {
    let server, host, session, page, day, shoot;

    it('a filter of 10,000 characters is cut with an ellipsis, its "×" shown; the empty list says so on page 1 of 1', async () => {
      server = await startDevserver({ day: DAY, password });
      ({ host, session } = await startHost({ name: 'text-layout', environment: { VORLANE_BUSINESS_API_URL: server.api } }));
      let shootNow;
      ({ page, day, shoot: shootNow } = drive(session));
      // The window's picture is taken once the page has painted what was just checked: under
      // the virtual display a picture taken at once can still show the frame before.
      shoot = async (name) => {
        await page.session.executeAsyncScript(`const done = arguments[0];
          const timer = setTimeout(done, 1000);
          requestAnimationFrame(() => requestAnimationFrame(() => { clearTimeout(timer); setTimeout(done, 150); }));`);
        await shootNow(name);
      };
      await withShotOnFailure(shoot, 'text-layout-filter', async () => {
        await page.getByRole('button', { name: 'Se connecter' }).waitFor({ timeout: 90_000 });
        await signIn(page);
        await day.openModule('Clients');
        const list = page.locator('[data-testid="generic-list-page"][data-endpoint="client"]');
        await list.locator('td[data-item-id]').first().waitFor();
        const builder = list.locator('[data-filter-builder]');
        await builder.locator('input').first().click();
        await builder.locator('[data-filter-step="field"] button', { hasText: 'Référence' }).first().click();
        const operator = builder.locator('[data-filter-step="operator"] button').first();
        if (await operator.isVisible()) await operator.click();
        // 10,000 characters at once, as a paste gives them: typed one by one they take minutes.
        await page.evaluate(() => {
          const input = document.querySelector('[data-endpoint="client"] [data-filter-builder] > input');
          Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, 'X'.repeat(10_000));
          input.dispatchEvent(new Event('input', { bubbles: true }));
        });
        await builder.locator('input').first().press('Enter');
        await list.locator('[data-filter-chip="reference"]').waitFor();
        const seen = await page.evaluate(() => {
          const chip = document.querySelector('[data-endpoint="client"] [data-filter-chip="reference"]');
          const value = chip.querySelector('[data-filter-chip-value]');
          const remove = chip.querySelector('button').getBoundingClientRect();
          const bar = chip.closest('[data-filter-builder]').parentElement.getBoundingClientRect();
          const box = chip.getBoundingClientRect();
          return {
            inBar: box.right <= bar.right,
            removeShown: remove.width > 0 && remove.right <= box.right,
            cut: value.scrollWidth > value.clientWidth && getComputedStyle(value).textOverflow === 'ellipsis',
          };
        });
        assert.deepEqual(seen, { inBar: true, removeShown: true, cut: true });
        await list.locator('[data-table-empty]').waitFor();
        assert.equal(await list.locator('td[data-item-id]').count(), 0);
        assert.equal(await list.locator('[data-table-empty]').textContent(), 'Aucun résultat');
        assert.equal(await list.locator('[data-page-label]').textContent(), 'Page 1 sur 1');
        await shoot('text-layout-long-filter-empty-list');
        await list.locator('[data-filter-chip="reference"] button').click();
        await list.locator('td[data-item-id]').first().waitFor();
      });
    });

    it('the tools\' long names and the article list\'s prices are cut with an ellipsis or fit', async () => {
      assert.ok(page, 'no window signed in');
      await withShotOnFailure(shoot, 'text-layout-tools-articles', async () => {
        await day.openModule('Outils');
        await page.locator('[data-testid="tools-tree"] [data-entry]').first().waitFor();
        const bare = await page.evaluate(() =>
          [...document.querySelectorAll('[data-testid="tools-tree"] [data-entry] span[title]')]
            .filter((e) => e.checkVisibility() && e.scrollWidth > e.clientWidth && getComputedStyle(e).textOverflow !== 'ellipsis')
            .map((e) => e.textContent),
        );
        assert.deepEqual(bare, []);
        await shoot('text-layout-tools');
        await day.openModule('Articles');
        await page.locator('[data-endpoint="article"] td[data-item-id]').first().waitFor();
        // The grid draws the columns in view only: scrolled right until the sale price is drawn.
        for (let i = 0; i < 20; i++) {
          const drawn = await page.evaluate(() => {
            const grid = document.querySelector('[data-endpoint="article"] [data-table-grid]');
            if (grid.querySelector('td[data-field="SaleUnitPrice"]')) return true;
            grid.scrollLeft += 300;
            return false;
          });
          if (drawn) break;
          await page.waitForTimeout(150);
        }
        await page.locator('[data-endpoint="article"] td[data-field="SaleUnitPrice"]').first().waitFor();
        const cut = await page.evaluate(() =>
          [...document.querySelectorAll('[data-endpoint="article"] td[data-field="SaleUnitPrice"] span[title]')]
            .filter((e) => e.scrollWidth > e.clientWidth)
            .map((e) => e.getAttribute('title')),
        );
        assert.deepEqual(cut, []);
        await shoot('text-layout-article-prices');
      });
    });

    it('the quotation sheet in Spanish cuts its long labels with an ellipsis, nothing sideways', async () => {
      assert.ok(page, 'no window signed in');
      await withShotOnFailure(shoot, 'text-layout-quotation-es', async () => {
        await day.openModule('Devis');
        const list = page.locator('[data-testid="generic-list-page"][data-endpoint="quotation"]');
        await list.locator('td[data-item-id]').first().dblclick();
        const label = page.locator('[data-entity-sheet^="quotation-"] [data-field="FinancingAcceptanceDate"] .field-floating-label').first();
        await label.waitFor();
        await page.getByTestId('user-menu').click();
        await page.getByTestId('menu-language').click();
        await page.locator('[data-language-choice="es"]').click();
        await page.getByTestId('user-menu').click();
        try {
          let seen;
          for (let i = 0; i < 50; i++) {
            seen = await page.evaluate(() => {
              const sheet = [...document.querySelectorAll('[data-entity-sheet^="quotation-"]')].find((e) => e.checkVisibility());
              const acceptance = sheet.querySelector('[data-field="FinancingAcceptanceDate"] .field-floating-label');
              const reference = sheet.querySelector('[data-field="FinancingReference"] .field-floating-label');
              acceptance.scrollIntoView({ block: 'center' });
              const panel = sheet.closest('[role="tabpanel"]') ?? sheet;
              const sideways = [panel, ...panel.querySelectorAll('*')]
                .filter((e) => !e.closest('[data-table-grid]'))
                .filter((e) => ['auto', 'scroll'].includes(getComputedStyle(e).overflowX) && e.scrollWidth > e.clientWidth + 1).length;
              return {
                title: acceptance.getAttribute('title'),
                cut: acceptance.scrollWidth > acceptance.clientWidth,
                apart: acceptance.getBoundingClientRect().right <= reference.getBoundingClientRect().left,
                sideways,
              };
            });
            if (seen.title === 'Fecha de aceptación de la financiación') break;
            await page.waitForTimeout(100);
          }
          assert.deepEqual(seen, { title: 'Fecha de aceptación de la financiación', cut: true, apart: true, sideways: 0 });
          await shoot('text-layout-quotation-sheet-es');
        } finally {
          await page.getByTestId('user-menu').click();
          await page.getByTestId('menu-language').click();
          await page.locator('[data-language-choice="fr"]').click();
          await page.getByTestId('user-menu').click();
        }
      });
      await session.quit().catch(() => {});
      await stop(host);
      await stop(server.child);
    });
  });
}
