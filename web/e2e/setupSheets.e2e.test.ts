// The set-up sheets in Debian's Chromium against the devserver, the request log read: the checks
// catalogue's family marked and restored and a check dragged to another family; the intervention
// type's formats, product accounts, contract type and checks (imported twice, a catalogue drop);
// a technician's locked actions, the missing root folder, the list's unavailabilities and the
// four child tabs saved at once; a series of unavailabilities; a work day's breaks in order; a
// planning campaign (the stored defaults, the hourly capacities, the period, the areas and
// eligible technicians, a saved one read-only); the list entries' titles and toolbar actions.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow as W, type ScreensWorkspace } from './support/screensWorkspace';

type Harness = W & {
  screens: W['screens'] & {
    loadRecords(e: string, n: number): Promise<Record<string, unknown>[]>;
    createLocal(e: string, v: Record<string, unknown>): string;
    createdCount(e: string): number;
    listActionOn(e: string, action: string, ids: string[]): Promise<void>;
    config(key: string): unknown;
    setConfig(key: string, value: unknown): void;
    setParameter(name: string, value: string, type: string): Promise<void>;
    remove(e: string, ids: string[]): Promise<void>;
    isCreated(e: string, id: string): boolean;
  };
};

let workspace: ScreensWorkspace;
let page: Page;
let agency: string;
beforeAll(async () => {
  // The set-up records (intervention types among them) are an administrator's to create.
  workspace = await openScreensWorkspace({ user: 'admin' });
  page = workspace.page;
  agency = (await page.evaluate(async () => ((await (globalThis as Harness).screens.loadRecords('agency', 1)) ?? []).map((r) => String(r.Id))))[0]!;
}, 180_000);
afterAll(async () => {
  await workspace?.close();
});

const uid = () => Math.random().toString(36).slice(2, 8);
const record = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.record(e!, i!), [endpoint, id]);
const isDeleted = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.isDeleted(e!, i!), [endpoint, id]);
const rows = (endpoint: string, field: string, value: string) => page.evaluate(([e, f, v]) => (globalThis as W).screens.rows(e!, f!, v), [endpoint, field, value]);
const sheetOf = (endpoint: string, id: string) => page.locator(`[data-entity-sheet="${endpoint}-${id}"]`);
const open = (endpoint: string, id: string) => page.evaluate(([e, i]) => (globalThis as W).screens.openSheet(e!, i!), [endpoint, id]);
const writes = async () => (await workspace.requestLog()).filter((r) => r.method !== 'GET' && !r.path.includes('/hub') && !r.path.toLowerCase().includes('/fetch'));
const localIso = (date: Date) => `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;
const typed = (iso: string) => iso.slice(8, 10) + iso.slice(5, 7) + iso.slice(0, 4);
/** The next Monday after today (local). */
const nextMonday = () => {
  const d = new Date();
  d.setDate(d.getDate() + (((8 - d.getDay()) % 7) || 7));
  return d;
};

async function box(selector: string) {
  const b = await page.locator(selector).first().boundingBox();
  if (b === null) throw new Error(`${selector} is not shown`);
  return b;
}
/** The drop line's level and whether it lies on the top edge of the row (where a drop before that row draws it). */
const dropAt = (rowSelector: string) =>
  page.evaluate((sel) => {
    const row = document.querySelector(sel)?.getBoundingClientRect();
    return [...document.querySelectorAll<HTMLElement>('[data-testid=tree-drop-indicator]')].map((line) => {
      const r = line.getBoundingClientRect();
      return { type: line.dataset.dropType, onRow: row !== undefined && Math.abs(r.top + r.height / 2 - row.top) <= 3 };
    });
  }, rowSelector);

/**
 * Moves the pressed pointer over the middle of a row, trying offsets from the table's left until
 * the drop line is at that level on that row. The row is measured again at each step: while a row
 * is dragged the rows around it may move, so a place measured before can lie over another row.
 */
async function hoverAtLevel(table: string, rowSelector: string, level: number) {
  const t = await box(`${table} table`);
  let row = await box(rowSelector);
  await page.mouse.move(t.x + 20, row.y + row.height / 2, { steps: 6 });
  for (let offset = 20; offset < Math.min(t.width, 900); offset += 12) {
    row = await box(rowSelector);
    await page.mouse.move(t.x + offset, row.y + row.height / 2);
    // The line follows the pointer after a render: wait for it a little before the next offset.
    const settled = await expect
      .poll(async () => (await dropAt(rowSelector)).some((d) => d.type === `level-${level}` && d.onRow), { timeout: 300, interval: 50 })
      .toBe(true)
      .then(() => true, () => false);
    if (settled) return;
  }
  if (process.env.VORLANE_SCREENS_DIR) await page.screenshot({ path: `${process.env.VORLANE_SCREENS_DIR}/no-drop.png` });
  throw new Error(`no drop at level ${level} over ${rowSelector}: ${JSON.stringify(await dropAt(rowSelector))}`);
}

describe('the checks catalogue', () => {
  const u = uid();
  let families: string[];
  let category: string;
  let checks: string[];
  beforeAll(async () => {
    families = [await workspace.create('checkFamily', { Label: `Aa ${u}` }), await workspace.create('checkFamily', { Label: `Ab ${u}` })];
    category = await workspace.create('deviceCategory', { Label: `Pompe ${u}` });
    checks = [];
    for (const [family, label, position] of [[families[0], 'Débit', 'a0'], [families[0], 'Bruit', 'a1'], [families[1], 'Filtre', 'a0']] as const)
      checks.push(await workspace.create('typicalCheck', { CheckFamilyId: family, DeviceCategoryId: category, Label: label, Position: position }));
    await page.evaluate(() => (globalThis as W).screens.openTabById('controlTypes'));
    const tab = page.locator('[data-control-types-page]');
    await tab.locator(`tr[data-row-id="${families[0]}"]`).waitFor();
    await tab.getByRole('button', { name: 'Tout déplier' }).click();
    await tab.locator(`tr[data-row-id="${checks[2]}"]`).waitFor();
  });

  it('marks every check of a family with it, and the revert restores them', async () => {
    const tab = page.locator('[data-control-types-page]');
    await tab.locator(`tr[data-row-id="${families[0]}"] td:last-child`).click();
    await tab.getByRole('button', { name: 'Rayer 1 ligne(s) sélectionnée(s)' }).click();
    await expect.poll(() => Promise.all(checks.map((c) => isDeleted('typicalCheck', c)))).toEqual([true, true, false]);
    await expect.poll(() => tab.locator(`tr[data-row-id="${checks[0]}"].line-through`).count()).toBe(1);
    await tab.getByRole('button', { name: 'Annuler toutes les modifications' }).click();
    await expect.poll(() => Promise.all(checks.map((c) => isDeleted('typicalCheck', c)))).toEqual([false, false, false]);
    expect(await tab.locator('tr.line-through').count()).toBe(0);
  });

  it("moves a check dragged onto another family's category to that family, saved as such", async () => {
    const table = '[data-control-types-page]';
    // A click on a label earlier scrolled the table sideways, the handles' column out of sight.
    await page.locator(`${table} tr[data-row-id="${checks[0]}"] [data-dnd-handle]`).scrollIntoViewIfNeeded();
    const handle = await box(`${table} tr[data-row-id="${checks[0]}"] [data-dnd-handle]`);
    await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
    await page.mouse.down();
    await hoverAtLevel(table, `${table} tr[data-row-id="${checks[2]}"]`, 2);
    await page.mouse.up();
    await expect.poll(async () => (await record('typicalCheck', checks[0]!))?.CheckFamilyId).toBe(families[1]);
    await workspace.clearRequestLog();
    // The check's own write, whatever else the save or the page sends first.
    const sent = async () =>
      (await writes()).filter((w) => w.path.toLowerCase().endsWith('/typicalcheck')).flatMap((w) => JSON.parse(w.body) as Record<string, unknown>[]).find((r) => r.Id === checks[0]);
    // For 120 ms after a drop the page swallows the click its release would make
    // (`suppressNextClick`), and the drop's write to the store comes sooner than that: a click
    // on "Sauvegarder" in that time is taken for the release's, so it is made again until the
    // write is seen (once saved, another click has nothing to send).
    for (let attempt = 0; attempt < 10; attempt++) {
      await page.locator(`${table} button.btn-success`).first().click();
      const saved = await expect
        .poll(async () => (await sent())?.CheckFamilyId, { timeout: 3_000 })
        .toBe(families[1])
        .then(() => true, () => false);
      if (saved) break;
    }
    expect((await sent())?.CheckFamilyId).toBe(families[1]);
    await expect.poll(() => page.evaluate(([c]) => (globalThis as W).screens.isChanged('typicalCheck', c!), [checks[0]] as const)).toBe(false);
    expect(workspace.pageErrors).toEqual([]);
  });
});

describe('the intervention type sheet', () => {
  const u = uid();
  let type: string;
  let source: string;
  let vat: string;
  let saved: string;
  beforeAll(async () => {
    type = await workspace.create('interventionType', { Label: `Entretien ${u}`, ContractType: 'C' });
    source = await workspace.create('interventionType', { Label: `Source ${u}` });
    for (const [label, position] of [['Pression', 'a0'], ['Tirage', 'a1']] as const) {
      const check = await workspace.create('interventionCheck', { InterventionTypeId: source, DeviceCategoryId: null, Label: label, Position: position });
      await workspace.create('interventionCheckValue', { InterventionCheckId: check, Label: 'OK', IsAlert: false, Position: 'a0' });
    }
    const vats = await page.evaluate(async () => (await (globalThis as Harness).screens.loadRecords('vat', 50)).filter((v) => typeof v.Vat1 === 'number'));
    vat = String(vats[0]!.Id);
    saved = await workspace.create('costTypeAccount', { InterventionTypeId: type, CostType: 'labour', VatId: vat, AccountNumber: '706100' });
    await open('interventionType', type);
    await sheetOf('interventionType', type).locator('[data-sheet-tab-button="documents"]').click();
  });

  it('shows the custom format field only under "Personnalisé", keeping its text when another format is chosen', async () => {
    const sheet = sheetOf('interventionType', type);
    const format = sheet.locator('[data-field="WorkOrderFormat"] select');
    await format.selectOption({ label: 'Personnalisé' });
    const custom = sheet.locator('[data-field="WorkOrderPersonalizedFormat"] input');
    await custom.fill('BI maison');
    await custom.press('Tab');
    await format.selectOption({ label: 'Graphique' });
    await expect.poll(() => sheet.locator('[data-field="WorkOrderPersonalizedFormat"]').count()).toBe(0);
    expect(await record('interventionType', type)).toMatchObject({ WorkOrderFormat: 1, WorkOrderPersonalizedFormat: 'BI maison' });
  });

  it('creates an account from a number typed in an empty cell, trimmed; erased again nothing is left; a saved one cleared is marked deleted', async () => {
    const grid = sheetOf('interventionType', type).locator(`[data-product-accounts="InterventionTypeId"] tr[data-vat="${vat}"]`);
    const piece = grid.locator('td[data-cost-type="piece"] input');
    await piece.fill('  4111 ');
    await piece.press('Tab');
    await expect.poll(() => rows('costTypeAccount', 'InterventionTypeId', type)).toBe(2);
    const made = await page.evaluate((t) => (globalThis as W).screens.ids('costTypeAccount').map((id) => (globalThis as W).screens.record('costTypeAccount', id)).filter((r) => r?.InterventionTypeId === t && r?.CostType === 'piece'), type);
    expect(made.map((r) => r?.AccountNumber)).toEqual(['4111']);
    await piece.fill('');
    await piece.press('Tab');
    await expect.poll(() => rows('costTypeAccount', 'InterventionTypeId', type)).toBe(1);
    expect(await isDeleted('costTypeAccount', saved)).toBe(false);
    const labour = grid.locator('td[data-cost-type="labour"] input');
    await labour.fill('');
    await labour.press('Tab');
    await expect.poll(() => isDeleted('costTypeAccount', saved)).toBe(true);
  });

  it('stores null for "Particulier et collectif"', async () => {
    const sheet = sheetOf('interventionType', type);
    await sheet.locator('[data-sheet-tab-button="general"]').click();
    const contract = sheet.locator('[data-field="ContractType"] select');
    expect(await contract.evaluate((s) => (s as HTMLSelectElement).selectedOptions[0]?.textContent)).toBe('Collectif');
    await contract.selectOption({ label: 'Particulier et collectif' });
    await expect.poll(async () => (await record('interventionType', type))?.ContractType).toBe(null);
    await workspace.clearRequestLog();
    await sheet.locator('[data-sheet-action="save"] button').first().click();
    await expect.poll(async () => (await writes()).some((w) => w.path.toLowerCase().includes('/interventiontype'))).toBe(true);
    const patch = (await writes()).find((w) => w.path.toLowerCase().endsWith('/interventiontype'))!;
    const sent = (JSON.parse(patch.body) as Record<string, unknown>[]).find((r) => r.Id === type)!;
    expect(sent.ContractType).toBe(null);
    // The account marked for deletion went with the type.
    await expect.poll(() => rows('costTypeAccount', 'InterventionTypeId', type)).toBe(0);
  });

  it('imports another type\'s checks once ("Rien à importer" the second time), and adds a catalogue check of a known label with other values', async () => {
    const sheet = sheetOf('interventionType', type);
    await sheet.locator('[data-sheet-tab-button="checks"]').click();
    const tab = sheet.locator(`[data-intervention-type-checks="${type}"]`);
    const importOnce = async () => {
      await tab.getByRole('button', { name: "Importer d'un type d'intervention" }).click();
      const dialog = page.locator('[data-pick-option]');
      await dialog.locator(`[data-pick-main] option[value="${source}"]`).waitFor({ state: 'attached' });
      await dialog.locator('[data-pick-main]').selectOption(source);
      await dialog.locator('[data-pick-confirm]').click();
    };
    await importOnce();
    await expect.poll(() => rows('interventionCheck', 'InterventionTypeId', type)).toBe(2);
    await importOnce();
    await page.getByText('Rien à importer : tous les contrôles de ce type existent déjà.').waitFor();
    await page.getByRole('button', { name: 'OK' }).click();
    expect(await rows('interventionCheck', 'InterventionTypeId', type)).toBe(2);

    // The catalogue: a "Pression" whose answers differ from the imported one's.
    const family = await workspace.create('checkFamily', { Label: `Aaa catalogue ${u}` });
    const typical = await workspace.create('typicalCheck', { CheckFamilyId: family, DeviceCategoryId: null, Label: 'Pression', Position: 'a0' });
    await workspace.create('typicalCheckValue', { TypicalCheckId: typical, Label: 'Trop basse', IsAlert: true, Position: 'a0' });
    await tab.getByRole('tab', { name: 'Catalogue' }).or(tab.getByRole('button', { name: 'Catalogue' })).first().click();
    const catalog = tab.locator('[data-typical-check-catalog]');
    await catalog.locator(`[data-catalog-id="${family}"]`).click();
    await catalog.locator(`[data-catalog-id="${family}|all"]`).click();
    const card = await box(`[data-catalog-id="${typical}"]`);
    const existing = await page.evaluate((t) => (globalThis as W).screens.ids('interventionCheck').filter((id) => (globalThis as W).screens.record('interventionCheck', id)?.InterventionTypeId === t), type);
    await page.mouse.move(card.x + 20, card.y + card.height / 2);
    await page.mouse.down();
    await page.mouse.move(card.x + 30, card.y + card.height / 2, { steps: 3 });
    await hoverAtLevel(`[data-intervention-type-checks="${type}"]`, `[data-intervention-type-checks="${type}"] tr[data-row-id="${existing[1]}"]`, 1);
    await page.mouse.up();
    await expect.poll(() => rows('interventionCheck', 'InterventionTypeId', type)).toBe(3);
    expect(workspace.pageErrors).toEqual([]);
  });
});

describe('the sale type sheet', () => {
  it('stores "  4111 " typed in an account cell as "4111"', async () => {
    const saleType = await workspace.create('saleType', { Label: `Vente ${uid()}` });
    await open('saleType', saleType);
    const cell = sheetOf('saleType', saleType).locator('[data-product-accounts="SaleTypeId"] tr[data-vat] td[data-cost-type="piece"] input').first();
    await cell.pressSequentially('  4111 ');
    await expect.poll(() => rows('costTypeAccount', 'SaleTypeId', saleType)).toBe(1);
    const made = await page.evaluate((s) => (globalThis as W).screens.ids('costTypeAccount').map((id) => (globalThis as W).screens.record('costTypeAccount', id)).filter((r) => r?.SaleTypeId === s), saleType);
    expect(made.map((r) => r?.AccountNumber)).toEqual(['4111']);
  });
});

describe('the technician sheet and list', () => {
  const u = uid();
  let obsolete: string;
  let active: string[];
  beforeAll(async () => {
    obsolete = await workspace.create('technician', { Name: `Ancien ${u}`, Obsolete: true, AgencyId: agency });
    active = [await workspace.create('technician', { Name: `Alice ${u}`, Obsolete: false, AgencyId: agency }), await workspace.create('technician', { Name: `Bruno ${u}`, Obsolete: false, AgencyId: agency })];
  });

  it("disables an obsolete technician's actions with \"Technicien obsolète\"", async () => {
    await open('technician', obsolete);
    const sheet = sheetOf('technician', obsolete);
    for (const action of ['createUnavailabilities', 'sendAppParameters']) {
      const slot = sheet.locator(`[data-sheet-action="${action}"]`);
      await slot.waitFor();
      expect(await slot.getAttribute('title')).toBe('Technicien obsolète');
      expect(await slot.locator('button').isDisabled()).toBe(true);
    }
  });

  it('warns of a blank root folder and opens no dialog', async () => {
    await open('technician', active[0]!);
    const sheet = sheetOf('technician', active[0]!);
    await workspace.clearRequestLog();
    await sheet.locator('[data-sheet-action="sendAppParameters"] button').click();
    await page.getByText('Dossier racine non défini. Renseignez-le dans Paramètres > Général > Documents.').waitFor();
    expect(await page.getByText("Envoi des tables aux techniciens").count()).toBe(0);
    await page.getByRole('button', { name: 'OK' }).click();
    expect(await writes()).toEqual([]);
  });

  it('preselects the two technicians in service of three selected in "Créer des indispos"', async () => {
    await page.evaluate((ids) => void (globalThis as Harness).screens.listActionOn('technician', 'createUnavailabilities', ids), [...active, obsolete]);
    const dialog = page.getByTestId('bulk-unavailabilities-modal');
    const field = dialog.locator('[data-bulk-field="technicians"]');
    await field.getByText(`Alice ${u}`).waitFor();
    await field.getByText(`Bruno ${u}`).waitFor();
    expect(await field.getByText(`Ancien ${u}`).count()).toBe(0);
    await page.keyboard.press('Escape');
    await expect.poll(() => dialog.count()).toBe(0);
  });

  it('saves the changes of the four child tabs with one save, one batch per child store', async () => {
    const technician = active[1]!;
    const area = await workspace.create('geographicalArea', { Label: `Zone ${u}` });
    const [interventionType] = await page.evaluate(async () => (await (globalThis as Harness).screens.loadRecords('interventionType', 1)).map((r) => String(r.Id)));
    const [right] = await page.evaluate(async () => (await (globalThis as Harness).screens.loadRecords('technicianRight', 1)).map((r) => String(r.Id)));
    const held = await workspace.create('technicianIndividualRight', { TechnicianId: technician, TechnicianRightId: right, HasRight: false });
    await open('technician', technician);
    const sheet = sheetOf('technician', technician);
    for (const tab of ['areas', 'certificates', 'commissions', 'rights']) await sheet.locator(`[data-sheet-tab-button="${tab}"]`).click();
    await page.evaluate(
      ([t, a, i, h]) => {
        const s = (globalThis as Harness).screens;
        s.createLocal('technicianArea', { TechnicianId: t, GeographicalAreaId: a, Main: false });
        s.createLocal('technicianCertificate', { TechnicianId: t, Name: 'Fluides', ExpirationDate: '2030-01-01T00:00:00' });
        s.createLocal('technicianCommission', { TechnicianId: t, InterventionTypeId: i, FlatRate: 12 });
        s.update('technicianIndividualRight', h!, { HasRight: true });
      },
      [technician, area, interventionType, held] as const,
    );
    await workspace.clearRequestLog();
    await sheet.locator('[data-sheet-action="save"] button').first().click();
    const children = ['technicianarea', 'techniciancertificate', 'techniciancommission', 'technicianindividualright'];
    const byStore = async () => {
      const all = await writes();
      return children.map((c) => all.filter((w) => w.path.toLowerCase().endsWith(`/${c}`)).length);
    };
    await expect.poll(byStore).toEqual([1, 1, 1, 1]);
    await expect.poll(() => page.evaluate(([t]) => (globalThis as W).screens.isChanged('technician', t!), [technician] as const)).toBe(false);
    expect(await record('technicianIndividualRight', held)).toMatchObject({ HasRight: true });
    expect(workspace.pageErrors).toEqual([]);
  });

  it('loads a saved technician with his areas, certificates, commissions and rights, each tab filled', async () => {
    const name = `Chloé ${u}`;
    const technician = await workspace.create('technician', { Name: name, Obsolete: false, AgencyId: agency });
    const area = await workspace.create('geographicalArea', { Label: `Vallée ${u}` });
    const type = await workspace.create('interventionType', { Label: `Ramonage ${u}` });
    const right = await workspace.create('technicianRight', { Label: `Clôturer ${u}` });
    const rowsMade = [
      await workspace.create('technicianArea', { TechnicianId: technician, GeographicalAreaId: area, Main: true }),
      await workspace.create('technicianCertificate', { TechnicianId: technician, Name: 'Gaz', Number: 'PG-42', Organization: 'Qualigaz', ExpirationDate: '2031-06-30T00:00:00' }),
      await workspace.create('technicianCommission', { TechnicianId: technician, InterventionTypeId: type, FlatRate: 15 }),
      await workspace.create('technicianIndividualRight', { TechnicianId: technician, TechnicianRightId: right, HasRight: true }),
    ];
    await workspace.clearRequestLog();
    await open('technician', technician);
    const sheet = sheetOf('technician', technician);
    await expect.poll(() => sheet.locator('[data-sheet-title]').textContent()).toBe(name);
    const shown = { areas: [`Vallée ${u}`], certificates: ['Gaz', 'PG-42', 'Qualigaz', '30/06/2031'], commissions: [`Ramonage ${u}`], rights: [`Clôturer ${u}`] };
    for (const [index, [tab, texts]] of Object.entries(shown).entries()) {
      await sheet.locator(`[data-sheet-tab-button="${tab}"]`).click();
      const row = sheet.locator(`td[data-item-id="${rowsMade[index]}"]`);
      for (const text of texts) await expect.poll(async () => (await row.allTextContents()).join(' | ')).toContain(text);
      if (process.env.VORLANE_SCREENS_DIR) await page.screenshot({ path: `${process.env.VORLANE_SCREENS_DIR}/technician-${tab}.png` });
    }
    const refused = (await workspace.requestLog()).filter((r) => (r.status ?? 0) >= 400);
    expect(refused).toEqual([]);
    expect(workspace.pageErrors).toEqual([]);
  });
});

describe('a series of unavailabilities', () => {
  let technician: string;
  beforeAll(async () => {
    technician = await workspace.create('technician', { Name: `Série ${uid()}`, Obsolete: false, AgencyId: agency });
  });
  const newUnavailability = async (start: string) => {
    const id = await page.evaluate(([t, s]) => (globalThis as Harness).screens.createLocal('technicianUnavailability', { TechnicianId: t, StartDatetime: `${s}T08:00:00`, EndDatetime: `${s}T12:00:00` }), [technician, start] as const);
    await open('technicianUnavailability', id);
    const section = sheetOf('technicianUnavailability', id).locator('[data-recurrence]');
    await section.waitFor();
    if (process.env.VORLANE_SCREENS_DIR) await page.screenshot({ path: `${process.env.VORLANE_SCREENS_DIR}/unavailability-series.png` });
    return section;
  };
  const until = async (section: ReturnType<Page['locator']>, iso: string) => {
    await section.getByLabel("Jusqu'au").click();
    await page.keyboard.type(typed(iso));
    await page.keyboard.press('Enter');
  };
  const created = () => page.evaluate(([t]) => (globalThis as W).screens.ids('technicianUnavailability').filter((id) => (globalThis as W).screens.record('technicianUnavailability', id)?.TechnicianId === t).length, [technician] as const);

  it('from a Monday to the Friday with "Tous" announces 5 and creates 4; an end on the start announces 1 and creates 0', async () => {
    const monday = nextMonday();
    const friday = new Date(monday);
    friday.setDate(monday.getDate() + 4);
    const section = await newUnavailability(localIso(monday));
    expect(await section.locator('[data-recurrence-count]').count()).toBe(0);
    expect(await section.locator('[data-generate-series]').isDisabled()).toBe(true);
    await until(section, localIso(friday));
    await section.getByText('5 indisponibilités vont être créées').waitFor();
    expect(await section.locator('[data-recurrence-count]').getAttribute('class')).toContain('text-success');
    const before = await created();
    await section.locator('[data-generate-series]').click();
    await page.getByText('Créer 5 indisponibilités ?').waitFor();
    await page.getByRole('button', { name: 'Confirmer' }).click();
    await page.getByText('4 indisponibilités créées').first().waitFor();
    await page.getByRole('button', { name: 'OK' }).click();
    expect(await created()).toBe(before + 4);

    const single = await newUnavailability(localIso(monday));
    await until(single, localIso(monday));
    await single.getByText('1 indisponibilité va être créée').waitFor();
    const again = await created();
    await single.locator('[data-generate-series]').click();
    await page.getByRole('button', { name: 'Confirmer' }).click();
    await page.getByText('0 indisponibilité créée').first().waitFor();
    await page.getByRole('button', { name: 'OK' }).click();
    expect(await created()).toBe(again);
  });

  it('turns the count to the warning colour from 30', async () => {
    const monday = nextMonday();
    const end = (days: number) => {
      const d = new Date(monday);
      d.setDate(monday.getDate() + days);
      return localIso(d);
    };
    const section = await newUnavailability(localIso(monday));
    // From a Monday to the Thursday of its sixth week: 29 working days; to the Friday, 30.
    await until(section, end(38));
    await section.getByText('29 indisponibilités vont être créées').waitFor();
    expect(await section.locator('[data-recurrence-count]').getAttribute('class')).toContain('text-success');
    const more = await newUnavailability(localIso(monday));
    await until(more, end(39));
    await more.getByText('30 indisponibilités vont être créées').waitFor();
    expect(await more.locator('[data-recurrence-count]').getAttribute('class')).toContain('text-warning');
  });
});

describe('a work day', () => {
  it('lists its breaks 08:00, 10:30, 14:15 whatever their creation order', async () => {
    const technician = await workspace.create('technician', { Name: `Pauses ${uid()}`, Obsolete: false, AgencyId: agency });
    const day = await workspace.create('workDay', { Date: '2027-03-02T00:00:00', TechnicianId: technician });
    for (const [start, end] of [['14:15', '14:30'], ['08:00', '08:10'], ['10:30', '10:45']]) await workspace.create('breakHour', { WorkDayId: day, StartBreakTime: start, EndBreakTime: end });
    await open('workDay', day);
    const table = sheetOf('workDay', day).locator('[data-breaks]');
    await table.locator('[data-break]').nth(2).waitFor();
    expect(await table.locator('[data-break]').evaluateAll((rs) => rs.map((r) => (r as HTMLElement).dataset.break))).toEqual(['08:00', '10:30', '14:15']);
    expect(workspace.pageErrors).toEqual([]);
  });
});

describe('a planning campaign', () => {
  const u = uid();
  let areas: string[];
  let technicians: string[];
  let saved: string;
  const planning = () => page.locator('[data-testid="generic-list-page"][data-endpoint="planning"]');
  const links = (id: string, field: string) =>
    page.evaluate(
      ([i, f]) => {
        const s = (globalThis as Harness).screens;
        return s.ids('planificationLink').filter((l) => s.record('planificationLink', l)?.PlanningId === i && s.record('planificationLink', l)?.[f!]).map((l) => ({ value: s.record('planificationLink', l)?.[f!], deleted: s.isDeleted('planificationLink', l) }));
      },
      [id, field] as const,
    );
  const capacities = () => page.evaluate(() => (globalThis as W).screens.ids('timeSlotCapacity').filter((id) => (globalThis as W).screens.record('timeSlotCapacity', id)?.Day === 9));
  /** A new campaign from the list's "Ajouter", as a user makes one; answers its sheet and id. */
  const newCampaign = async () => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('plannings'));
    const before = await page.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id));
    await planning().locator('[data-action-id="add"] button').click();
    await page.waitForFunction((b) => (globalThis as W).screens.tabs().some((t) => t.id.startsWith('planning-') && !b.includes(t.id)), before);
    const tab = (await page.evaluate(() => (globalThis as W).screens.tabs().map((t) => t.id))).find((t) => t.startsWith('planning-') && !before.includes(t))!;
    const id = tab.slice('planning-'.length);
    const sheet = sheetOf('planning', id);
    await sheet.locator('[data-planning-information]').waitFor();
    return { sheet, id };
  };
  const choose = async (sheet: ReturnType<Page['locator']>, name: string, labels: string[]) => {
    await sheet.getByRole('combobox', { name }).click();
    const list = page.locator('[data-combobox-list]');
    for (const label of labels) {
      await list.getByRole('searchbox').or(list.locator('input')).first().fill(label);
      await list.getByRole('option', { name: label }).click();
    }
    await page.keyboard.press('Escape');
    await expect.poll(() => list.count()).toBe(0);
  };

  beforeAll(async () => {
    areas = [await workspace.create('geographicalArea', { Label: `Nord ${u}` }), await workspace.create('geographicalArea', { Label: `Sud ${u}` })];
    technicians = [await workspace.create('technician', { Name: `Exclu ${u}`, Obsolete: false, AgencyId: agency }), await workspace.create('technician', { Name: `Admis ${u}`, Obsolete: false, AgencyId: agency })];
    await workspace.create('technicianExclusion', { TechnicianId: technicians[0], GeographicalAreaId: areas[1] });
    // A campaign the server generated: saved, so no longer new.
    const answer = await fetch(`${workspace.servers.businessRoot}planning`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${workspace.adminToken}` },
      body: JSON.stringify([{ AgencyId: agency, StartDateSelection: '2027-01-01', EndDateSelection: '2027-06-30', Type: 'R', SortOrderPlanning: '2', PeriodPlanning: 1, SaturdayPlanning: 0, PlanningState: 'Crée', GeneratedAppointmentsCount: 0 }]),
    });
    expect(answer.status).toBe(200);
    saved = ((await answer.json()) as { CreatedModels: { Id: string }[] }).CreatedModels[0]!.Id;
    await page.evaluate(() => (globalThis as Harness).screens.setParameter('planningSchedule', 'true', 'bit'));
    await page.evaluate(() => (globalThis as Harness).screens.setConfig('planningDefaults', { sortOrder: '4', saturday: true, sunday: false, confirmed: false, parcDetails: false, onPeriod: false }));
  });

  it('starts a new campaign from the stored choices ("4", Saturday ticked); unticking Saturday stores false', async () => {
    const { sheet, id } = await newCampaign();
    await expect.poll(async () => (await record('planning', id))?.SortOrderPlanning).toBe('4');
    expect(await sheet.getByRole('combobox', { name: 'Ordre de tri' }).textContent()).toBe('Zone géo., Prochain ent.');
    const saturday = sheet.getByRole('checkbox', { name: 'Samedi' });
    expect(await saturday.isChecked()).toBe(true);
    await workspace.clearRequestLog();
    await saturday.click();
    await expect.poll(async () => (await record('planning', id))?.SaturdayPlanning).toBe(0);
    await expect.poll(() => page.evaluate(() => ((globalThis as Harness).screens.config('planningDefaults') as { saturday: boolean }).saturday)).toBe(false);
    await expect.poll(async () => (await writes()).some((w) => w.body.includes('planningDefaults'))).toBe(true);
    if (process.env.VORLANE_SCREENS_DIR) await page.screenshot({ path: `${process.env.VORLANE_SCREENS_DIR}/planning-new.png` });
  });

  it('creates the hourly capacity rows from the graduation: 16 by default, 8 with "01:00"', async () => {
    const labelsOf = async (sheet: ReturnType<Page['locator']>, n: number) => {
      await expect.poll(() => sheet.locator('[data-capacity]').count()).toBe(n);
      return sheet.locator('[data-capacity]').evaluateAll((els) => els.map((e) => (e as HTMLElement).dataset.capacity));
    };
    const half = ['08:00', '08:30', '09:00', '09:30', '10:00', '10:30', '11:00', '11:30', '14:00', '14:30', '15:00', '15:30', '16:00', '16:30', '17:00', '17:30'];
    for (const [graduation, expected] of [['', half], ['01:00', ['08:00', '09:00', '10:00', '11:00', '14:00', '15:00', '16:00', '17:00']]] as const) {
      await page.evaluate((ids) => (globalThis as Harness).screens.remove('timeSlotCapacity', ids), await capacities());
      await expect.poll(capacities).toEqual([]);
      await page.evaluate((g) => (globalThis as Harness).screens.setParameter('scheduleGraduation', g, 'nvarchar'), graduation);
      const { sheet } = await newCampaign();
      expect(await labelsOf(sheet, expected.length)).toEqual(expected);
      // Company data, saved at once.
      await expect.poll(() => page.evaluate(() => (globalThis as Harness).screens.createdCount('timeSlotCapacity'))).toBe(0);
    }
  });

  it('unticking "Sur une période" clears the planning technicians and locks the dates', async () => {
    const { sheet, id } = await newCampaign();
    const period = sheet.getByRole('checkbox', { name: 'Sur une période' });
    await period.check();
    await expect.poll(async () => (await record('planning', id))?.PeriodPlanning).toBe(1);
    expect(await sheet.locator('[data-field="PlanningStartDate"]').getAttribute('title')).toBe(null);
    await choose(sheet, 'Techniciens', [`Admis ${u}`]);
    await expect.poll(() => links(id, 'PlanificationTechnicianId')).toEqual([{ value: technicians[1], deleted: false }]);
    await period.uncheck();
    await expect.poll(async () => (await links(id, 'PlanificationTechnicianId')).filter((l) => !l.deleted)).toEqual([]);
    for (const field of ['PlanningStartDate', 'PlanningEndDate'])
      expect(await sheet.locator(`[data-field="${field}"]`).getAttribute('title')).toBe('Cochez « Planification sur période » pour saisir les dates');
    expect(await sheet.getByRole('combobox', { name: 'Technicien', exact: true }).last().textContent()).not.toContain(`Admis ${u}`);
  });

  it('keeps one link for an area chosen, removed and chosen again, and leaves out a technician excluded from one of the two areas', async () => {
    const { sheet, id } = await newCampaign();
    const live = async () => (await links(id, 'GeographicalAreaId')).filter((l) => !l.deleted).map((l) => l.value);
    await choose(sheet, 'Zones géo.', [`Nord ${u}`]);
    await expect.poll(live).toEqual([areas[0]]);
    await choose(sheet, 'Zones géo.', [`Nord ${u}`]);
    await expect.poll(live).toEqual([]);
    await choose(sheet, 'Zones géo.', [`Nord ${u}`, `Sud ${u}`]);
    await expect.poll(live).toEqual([areas[0], areas[1]]);
    // No second row of the first area, marked or not.
    expect((await links(id, 'GeographicalAreaId')).map((l) => l.value)).toEqual([areas[0], areas[1]]);
    await sheet.getByRole('checkbox', { name: 'Sur une période' }).check();
    await sheet.getByRole('combobox', { name: 'Techniciens' }).click();
    const list = page.locator('[data-combobox-list]');
    await list.locator('input').first().fill(u);
    await expect.poll(() => list.getByRole('option').allTextContents()).toEqual([`Admis ${u}`]);
    await page.keyboard.press('Escape');
    await expect.poll(() => list.count()).toBe(0);
  });

  it('shows a saved campaign read-only, each field with the reason "Planification générée : elle ne se modifie plus, elle s\'annule"', async () => {
    const reason = "Planification générée : elle ne se modifie plus, elle s'annule";
    await page.evaluate(() => (globalThis as W).screens.openTabById('plannings'));
    const row = planning().locator(`td[data-item-id="${saved}"]`).first();
    await row.waitFor();
    await row.dblclick();
    const sheet = sheetOf('planning', saved);
    await sheet.locator('[data-planning-information]').waitFor();
    expect(await sheet.getAttribute('data-read-only')).toBe('true');
    if (process.env.VORLANE_SCREENS_DIR) await page.screenshot({ path: `${process.env.VORLANE_SCREENS_DIR}/planning-saved.png` });
    // Every control of the campaign, bound to its fields or to its link rows, described by the
    // lock's reason (what the frame's tooltip shows; the tooltip layer takes the title away
    // while the pointer is over it, so the description is read).
    const controls = ['Type', 'Ordre de tri', 'Proch. ent. du', 'Société', 'Résidence', 'Zones géo.', 'Technicien', 'Types de contrat', 'Analytique', 'Techniciens', 'Samedi', 'Sur une période', 'Période du'];
    const reasons = await sheet.evaluate(
      (root, names) =>
        names.map((name) => {
          const label = [...root.querySelectorAll<HTMLLabelElement>('label, .field-floating-label')].find((l) => l.textContent?.trim() === name);
          const control = label?.htmlFor ? document.getElementById(label.htmlFor) : label?.querySelector('input');
          const described = (control?.getAttribute('aria-describedby') ?? '').split(' ').filter(Boolean);
          return [name, described.map((id) => document.getElementById(id)?.textContent).join(' ') || null];
        }),
      controls,
    );
    expect(reasons).toEqual(controls.map((c) => [c, reason]));
    const saturday = sheet.getByRole('checkbox', { name: 'Samedi' });
    expect(await saturday.getAttribute('aria-readonly')).toBe('true');
    await saturday.click({ force: true });
    expect((await record('planning', saved))?.SaturdayPlanning).toBe(0);
    expect(await sheet.locator('[data-sheet-action="cancel"]').count()).toBe(1);
    expect(await sheet.locator('[data-sheet-action="generateAppointments"]').count()).toBe(0);
    expect(await sheet.locator('[data-sheet-tab-button="appointments"]').count()).toBe(1);

    // One saved from this page is as locked when opened. (Without its intervention type the save
    // is refused and the record stays new, hence editable: what an earlier check here had seen.)
    const here = await workspace.create('planning', { AgencyId: agency, StartDateSelection: '2027-02-01', EndDateSelection: '2027-03-31', MaintenanceTypePlanning: 'Entretien', Type: 'R', SortOrderPlanning: '2', PeriodPlanning: 0 });
    expect(await page.evaluate((i) => (globalThis as Harness).screens.isCreated('planning', i), here)).toBe(false);
    await open('planning', here);
    await sheetOf('planning', here).locator('[data-planning-information]').waitFor();
    expect(await sheetOf('planning', here).getAttribute('data-read-only')).toBe('true');
    expect(await sheetOf('planning', here).locator('[data-sheet-action="cancel"]').count()).toBe(1);
    expect(workspace.pageErrors).toEqual([]);
  });

  it.each([
    ['generatePeriodic', 'periodic-generation-modal'],
    ['generateCollectiveCampaign', 'collective-campaign-modal'],
    ['generateCollectivePeriodic', 'collective-periodic-modal'],
  ])('the list\'s %s opens its dialog, with no selection', async (action, dialog) => {
    await page.evaluate(() => (globalThis as W).screens.openTabById('plannings'));
    await planning().locator(`[data-action-id="${action}"] button`).click();
    const shown = page.getByTestId(dialog);
    await shown.waitFor();
    expect(await page.getByText("Cette action n'est pas encore disponible.").count()).toBe(0);
    await page.keyboard.press('Escape');
    await shown.waitFor({ state: 'detached' });
  });
});

describe('the list entries', () => {
  const listOf = (endpoint: string) => page.locator(`[data-testid="generic-list-page"][data-endpoint="${endpoint}"]`);
  const openList = async (endpoint: string) => {
    await page.evaluate((t) => (globalThis as W).screens.openTabById(t), `${endpoint}s`);
    const list = listOf(endpoint);
    await list.locator('td[data-item-id]').first().waitFor();
    return list;
  };
  const rowIds = (list: ReturnType<Page['locator']>) => list.locator('td[data-item-id]').evaluateAll((tds) => [...new Set(tds.map((td) => (td as HTMLElement).dataset.itemId!))]);
  const titleOf = (tab: string) => page.evaluate((t) => (globalThis as W).screens.tabs().find((x) => x.id === t)?.title, tab);

  it('titles an article "R-100 - Vanne", or "R-100" without a label', async () => {
    const u = uid();
    const article = await workspace.create('article', { Reference: `R-100${u}`, Label: 'Vanne' });
    const bare = await workspace.create('article', { Reference: `R-100${u}b`, Label: '' });
    for (const [id, title] of [[article, `R-100${u} - Vanne`], [bare, `R-100${u}b`]] as const) {
      await open('article', id);
      await expect.poll(() => titleOf(`article-${id}`)).toBe(title);
    }
  });

  it('the agency list\'s "Dupliquer" needs exactly one agency', async () => {
    // The demo's two agencies.
    const list = await openList('agency');
    const duplicate = list.locator('[data-action-id="duplicate"] button');
    expect(await duplicate.isDisabled()).toBe(true);
    const [first, second] = await rowIds(list);
    await list.locator(`td[data-item-id="${first}"]`).first().click();
    await expect.poll(() => duplicate.isDisabled()).toBe(false);
    await list.locator(`td[data-item-id="${second}"]`).first().click({ modifiers: ['Control'] });
    await expect.poll(() => duplicate.isDisabled()).toBe(true);
  });

  it('"Interroger Chorus Pro" runs with no invoice selected; "Annuler l\'encaissement" stays disabled with a receipt selected', async () => {
    const invoices = await openList('invoice');
    const query = invoices.locator('[data-action-id="queryChorus"] button');
    expect(await query.isDisabled()).toBe(false);
    await workspace.clearRequestLog();
    await query.click();
    await page.getByText('"Interroger Chorus Pro" n\'est pas encore disponible', { exact: false }).first().waitFor();
    expect(await writes()).toEqual([]);
    await page.getByRole('button', { name: 'OK' }).click();

    const receipts = await openList('paymentReceipt');
    const [first] = await rowIds(receipts);
    await receipts.locator(`td[data-item-id="${first}"]`).first().click();
    const cancel = receipts.locator('[data-action-id="cancelReceipt"] button');
    await expect.poll(() => receipts.locator(`td.cell-selected[data-item-id="${first}"]`).count()).toBeGreaterThan(0);
    expect(await cancel.isDisabled()).toBe(true);
  });

  it('the supplier orders\' "Réception" receives the first finished order of the selection', async () => {
    const [depot] = await page.evaluate(async () => (await (globalThis as Harness).screens.loadRecords('depot', 1)).map((r) => String(r.Id)));
    const [supplier] = await page.evaluate(async () => (await (globalThis as Harness).screens.loadRecords('articleSupplier', 1)).map((r) => String(r.Id)));
    const u = uid();
    const open1 = await workspace.create('supplierOrder', { SupplierOrderNumber: `CF-A${u}`, ArticleSupplierId: supplier, DepotId: depot, Finished: false });
    const finished = await workspace.create('supplierOrder', { SupplierOrderNumber: `CF-B${u}`, ArticleSupplierId: supplier, DepotId: depot, Finished: true });
    const later = await workspace.create('supplierOrder', { SupplierOrderNumber: `CF-C${u}`, ArticleSupplierId: supplier, DepotId: depot, Finished: true });
    const line = await workspace.create('purchase', { SupplierOrderId: finished, ArticleSupplierId: supplier, DepotId: depot, Designation: 'Purgeur', Amount: 2, Price: 5, TotalPrice: 10, Delivered: 0, RemainingArticles: 2 });
    await page.evaluate((ids) => void (globalThis as Harness).screens.listActionOn('supplierOrder', 'receive', ids), [open1, finished, later]);
    const modal = page.getByTestId('reception-modal');
    await modal.locator(`[data-reception-rows] td[data-item-id="${line}"]`).first().waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => modal.count()).toBe(0);
  });
});
