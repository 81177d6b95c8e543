// The printed documents in Debian's Chromium against the devserver's demo company: an
// invoice, a delivery note and a quotation in the live preview with their letterhead, line
// table and totals, a double-clicked line asking its sheet to focus it, and an unknown record.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { type LivePreviewWindow as W, withLivePreviewWorkspace } from './support/livePreviewWorkspace';
import type { ScreensWorkspace } from './support/screensWorkspace';

const SHOTS = '/tmp/shots-documents';
const SCREENS = process.env.VORLANE_SCREENS_DIR;

interface CellBox {
  text: string;
  x: number;
  y: number;
  w: number;
  h: number;
}

/** The totals table's cells, placed relative to the table, row by row. */
const totalsLayout = (on: Page) =>
  on.evaluate(() => {
    const table = document.querySelector<HTMLTableElement>('.preview-page .block-totals table.totals')!;
    const t = table.getBoundingClientRect();
    return [...table.rows].map((r) =>
      [...r.cells].map((c) => {
        const b = c.getBoundingClientRect();
        return { text: (c.textContent ?? '').replace(/\s/g, ' '), x: b.left - t.left, y: b.top - t.top, w: b.width, h: b.height };
      }),
    );
  });

const near = (a: CellBox, b: CellBox) => a.text === b.text && [a.x - b.x, a.y - b.y, a.w - b.w, a.h - b.h].every((d) => Math.abs(d) <= 1.5);

let page: Page;
let workspace: ScreensWorkspace;
withLivePreviewWorkspace((opened) => {
  workspace = opened;
  page = opened.page;
});

const firstIds = (endpoint: string, count: number) => page.evaluate(([e, c]) => (globalThis as W).livePreview.firstIds(e as string, c as number), [endpoint, count] as const);

async function openDocument(templateId: string, entityType: string, id: string): Promise<void> {
  await page.evaluate(([t, i]) => (globalThis as W).livePreview.openEntity(t!, i!, 'Aperçu'), [entityType, id] as const);
  await page.locator(`[data-template-id="${templateId}"]`).click();
  await page.locator(`[data-template-id="${templateId}"][aria-current=true]`).waitFor();
}

const pageTexts = () => page.locator('.preview-pages-wrapper .preview-page:not(.preview-page-virtual)').allInnerTexts();

describe('the printed documents', () => {
  it('prints a demo invoice with its head, lines and totals', async () => {
    const [id] = await firstIds('invoice', 1);
    await openDocument('invoice', 'invoice', id!);
    const head = page.locator('.preview-page .doc-info .doc-label').first();
    await head.waitFor();
    // The label is drawn in capitals by the style sheet.
    expect((await head.innerText()).trim()).toMatch(/^(facture|avoir)$/i);
    await page.locator('.preview-page table.lines thead').first().waitFor();
    const text = (await pageTexts()).join('\n');
    expect(text).toContain('Adressé à');
    expect(text).toContain('Règlement');
    expect(text).toContain('Sous-total HT');
    expect(text).toContain('Net à payer');
    expect(await page.locator('.preview-page tr[data-line-id]').count()).toBeGreaterThan(0);
    // Addressed: the invoiced client's name and the lines of its address.
    const addressee = page.locator('.preview-page .block-frame', { hasText: 'Adressé à' }).first();
    await expect.poll(async () => (await addressee.innerText()).split('\n').length, { timeout: 10_000 }).toBeGreaterThanOrEqual(4);
    const lines = (await addressee.innerText()).split('\n').map((l) => l.trim()).filter(Boolean);
    expect(lines[0]).toMatch(/adressé à/i);
    expect(lines.at(-1)).toMatch(/^\d{5} \S/);
    // The seller: the agency's header lines with its address and identifiers, and its legal footer.
    const seller = page.locator('.preview-page .block-header .agency').first();
    await expect.poll(() => seller.innerText()).toContain('SIRET 812 345 678 00021');
    expect(await seller.innerText()).toMatch(/\d{5} (Lyon|Grenoble)/);
    expect(await page.locator('.preview-page .page-footer').first().innerText()).toContain('RCS Lyon 812 345 678');
    await page.screenshot({ path: `${SHOTS}/invoice.png` });
  });

  it('lays the invoice\'s totals out on screen as on the printed page: each row one bar, its label beside its amount', async () => {
    const [id] = await firstIds('invoice', 1);
    await openDocument('invoice', 'invoice', id!);
    await page.locator('.preview-page .block-totals table.totals tr.total').first().waitFor();
    const onScreen = await totalsLayout(page);
    const printed = await page.context().newPage();
    try {
      await printed.setContent(await page.evaluate(() => (globalThis as W).livePreview.printDocument()));
      await printed.emulateMedia({ media: 'print' });
      await printed.evaluate(() => document.fonts.ready);
      const onPaper = await totalsLayout(printed);
      expect(onPaper.map((r) => r.map((c) => c.text))).toEqual(onScreen.map((r) => r.map((c) => c.text)));
      for (const [i, row] of onScreen.entries()) {
        // One line per row: the label's cell, then the amount's, side by side at one height.
        expect(row).toHaveLength(2);
        const [label, value] = row as [CellBox, CellBox];
        expect(Math.abs(label.y - value.y)).toBeLessThanOrEqual(0.5);
        expect(Math.abs(label.h - value.h)).toBeLessThanOrEqual(0.5);
        expect(value.x).toBeGreaterThanOrEqual(label.x + label.w - 0.5);
        expect(row.every((c, k) => near(c, onPaper[i]![k]!)), `row ${i}: ${JSON.stringify(row)} against ${JSON.stringify(onPaper[i])}`).toBe(true);
      }
      if (SCREENS) {
        mkdirSync(SCREENS, { recursive: true });
        // The whole first page on screen, then its printed sheet, then both side by side.
        const size = page.viewportSize()!;
        await page.setViewportSize({ width: size.width, height: 1500 });
        try {
          await page.locator('.preview-pages-wrapper .preview-page').first().screenshot({ path: `${SCREENS}/invoice-preview.png` });
        } finally {
          await page.setViewportSize(size);
        }
        writeFileSync(`${SCREENS}/invoice-print.pdf`, await printed.pdf({ preferCSSPageSize: true, printBackground: true }));
        execFileSync('pdftoppm', ['-png', '-r', '96', '-singlefile', `${SCREENS}/invoice-print.pdf`, `${SCREENS}/invoice-print`]);
        const png = (file: string) => `data:image/png;base64,${readFileSync(`${SCREENS}/${file}`).toString('base64')}`;
        await printed.emulateMedia({ media: 'screen' });
        await printed.setViewportSize({ width: 1640, height: 1160 });
        await printed.setContent(
          `<body style="margin:0;display:flex;gap:20px;background:#888;padding:10px"><img src="${png('invoice-preview.png')}" style="width:794px"><img src="${png('invoice-print.png')}" style="width:794px"></body>`,
        );
        await printed.screenshot({ path: `${SCREENS}/invoice-side-by-side.png`, fullPage: true });
      }
    } finally {
      await printed.close();
    }
  });

  it('prints a demo delivery note with its reception boxes', async () => {
    const [id] = await firstIds('deliveryNote', 1);
    await openDocument('delivery-note', 'deliveryNote', id!);
    await page.locator('.preview-page .block-signatures').waitFor();
    const text = (await pageTexts()).join('\n');
    expect(text).toContain('Livré à');
    expect(text.toUpperCase()).toContain('REÇU LE');
    await page.screenshot({ path: `${SHOTS}/delivery-note.png` });
  });

  it('prints a demo quotation; a double-clicked line asks its sheet to focus it', async () => {
    const [id] = await firstIds('quotation', 1);
    await openDocument('quotation', 'quotation', id!);
    await page.locator('.preview-page .block-signatures').waitFor();
    const text = (await pageTexts()).join('\n');
    expect(text).toContain('Devis valable 30 jours à compter de sa date d\'émission.');
    expect(text.toUpperCase()).toContain('BON POUR ACCORD, LE');
    await page.screenshot({ path: `${SHOTS}/quotation.png` });
    const row = page.locator('.preview-page tr[data-line-id]').first();
    const lineId = await row.getAttribute('data-line-id');
    await row.dblclick();
    await expect
      .poll(() => page.evaluate(() => (globalThis as W).livePreview.lineFocus()))
      .toMatchObject({ entityType: 'quotation', entityId: id, lineId });
    await page.locator(`[data-entity-sheet="quotation-${id}"]`).waitFor();
  });

  it('focuses a double-clicked line in the window that holds its sheet', async () => {
    // A tab lives in one window: the sheet of the second quotation opens in another window,
    // the preview stays here, and the double click reaches the sheet over there.
    const [, id] = await firstIds('quotation', 2);
    const other = await page.context().newPage();
    try {
      await other.goto(`${workspace.servers.origin}/e2e/harness/livePreview.html`);
      await other.getByTestId('workspace').waitFor({ timeout: 90_000 });
      await other.evaluate((q) => (globalThis as W).screens.openSheet('quotation', q), id!);
      const sheet = other.locator(`[data-entity-sheet="quotation-${id}"]`);
      await sheet.waitFor();
      const drawer = () => sheet.locator('[data-sheet-drawer]').first().getAttribute('data-sheet-drawer');
      expect(await drawer()).toBe('closed');

      await page.bringToFront();
      await openDocument('quotation', 'quotation', id!);
      const row = page.locator('.preview-page tr[data-line-id]').first();
      const lineId = await row.getAttribute('data-line-id');
      await row.dblclick();
      await expect.poll(drawer, { timeout: 30_000 }).toBe('open');
      await expect.poll(() => other.evaluate(() => (globalThis as W).screens.activeTabId())).toBe(`quotation-${id}`);
      // The line is selected there: its cells are drawn selected.
      await other.locator(`[data-entity-sheet="quotation-${id}"] tr[data-row-id="${lineId}"] .cell-selected`).first().waitFor({ timeout: 30_000 });
      const here = await page.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id));
      expect(here).not.toContain(`quotation-${id}`);
      await other.screenshot({ path: `${SHOTS}/line-focus-other-window.png` });
    } finally {
      await other.close();
    }
  }, 240_000);

  it('prints the renovation quotation over two pages, the line table\'s head repeated and the totals at the end', async () => {
    // The demo's quotation D2026950: forty-four lines in four lots.
    const id = '000001b0-0000-4000-8000-000000000001';
    await openDocument('quotation', 'quotation', id);
    await page.locator('.preview-page .doc-info').first().waitFor();
    const pages = page.locator('.preview-pages-wrapper .preview-page');
    await expect.poll(() => pages.count(), { timeout: 30_000 }).toBeGreaterThanOrEqual(2);
    const second = page.locator('.preview-pages-wrapper .preview-page[data-page-index="1"]');
    await second.scrollIntoViewIfNeeded();
    await second.locator('table.lines thead').first().waitFor();
    await second.evaluate((el) => el.scrollIntoView({ block: 'start' }));
    await page.screenshot({ path: `${SHOTS}/quotation-page-2.png` });
    const first = await page.locator('.preview-pages-wrapper .preview-page[data-page-index="0"]').innerText();
    expect(first).toContain('Rénovation de la chaufferie collective');
    expect(first).toContain('Lot 1 - Dépose et préparation');
    const last = pages.last();
    await last.scrollIntoViewIfNeeded();
    await expect.poll(() => last.innerText(), { timeout: 30_000 }).toContain('Total TTC');
    const lastText = await last.innerText();
    expect(lastText).toContain('Lot 4 - Mise en service et contrôles');
    expect(lastText.toUpperCase()).toContain('BON POUR ACCORD, LE');
    expect(first).not.toContain('Total TTC');
    await page.screenshot({ path: `${SHOTS}/quotation-last-page.png` });
  });

  it.each<[string, string, string, string[]]>([
    ['quotation-analysis', 'quotation', 'quotation-analysis', ['Répartition des coûts', 'Main d\'œuvre', 'Temps total']],
    ['quotation-dgd', 'quotation', 'quotation-dgd', ['Montant du devis HT', 'Reste à facturer HT', 'Avancement']],
    ['supplier-order', 'supplierOrder', 'supplier-order', ['Fournisseur', 'Total H.T.']],
    ['intervention', 'appointment', 'intervention', ['INTERVENTION', 'Site intervention', 'Tranche horaire', 'Compte Rendu']],
  ])('prints a demo %s', async (templateId, entityType, shot, texts) => {
    const [id] = await firstIds(entityType, 1);
    await openDocument(templateId, entityType, id!);
    await page.locator('.preview-page .block-frame').first().waitFor();
    await expect.poll(async () => (await pageTexts()).join('\n').includes(texts[0]!)).toBe(true);
    const text = (await pageTexts()).join('\n');
    for (const t of texts) expect(text).toContain(t);
    await page.screenshot({ path: `${SHOTS}/${shot}.png` });
  });

  it('warns of an appointment the server does not return and asks nothing more for it', async () => {
    const warnings: string[] = [];
    page.on('console', (m) => {
      if (m.type() === 'warning') warnings.push(m.text());
    });
    await workspace.clearRequestLog();
    await openDocument('intervention', 'appointment', 'no-such-appointment');
    await page.getByText('Rendez-vous #no-such-appointment introuvable').waitFor();
    expect(warnings).toContain('[useInterventionData] appointment not in cache after fetch');
    const asked = (await workspace.requestLog()).map((r) => r.path.toLowerCase()).filter((p) => !p.includes('/hubs/'));
    expect(asked.some((p) => p.includes('/appointment/'))).toBe(true);
    expect(asked.filter((p) => /\/(appointmentline|check|siteclient|contract|device)\//.test(p))).toEqual([]);
  });

  it.each<[string, string, string]>([
    ['quotation-analysis-list', 'quotation', 'Analyse devis'],
    ['quotation-interventions', 'appointment', 'Interventions sur devis'],
    ['quotation-invoiced-margins', 'quotation', 'Marges sur devis facturés'],
  ])('prints the report %s over demo records', async (templateId, entityType, title) => {
    const ids = await firstIds(entityType, 20);
    await page.evaluate(([t, e, i]) => (globalThis as W).livePreview.openReport(t as string, e as string, i as string[], 'Aperçu'), [templateId, entityType, ids] as const);
    await page.locator('.preview-page .report-header .title', { hasText: title }).waitFor();
    await page.screenshot({ path: `${SHOTS}/${templateId}.png` });
  });

  it('says an unknown quotation is not found', async () => {
    await openDocument('quotation', 'quotation', 'no-such-quotation');
    await page.getByText('Devis #no-such-quotation introuvable').waitFor();
  });
});
