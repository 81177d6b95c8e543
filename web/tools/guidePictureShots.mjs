// The user guide's pictures: for each, the file it is saved to (below the guide's root, beside
// the page that names it) and how to reach what it shows on the signed-in page, answering the
// element to crop to (a locator), a rectangle of the page, or nothing for the whole window.
// The shots run in this order in one window: each starts from where the one before left off,
// and most begin by going back to the navigation board. tools/guidePictures.mjs takes them.

export const GUIDE_ROOT = 'dev-docs/6 - Manuel Utilisateur';
/** The day the demo's work lies around and the browser's clock shows (a Monday). */
export const GUIDE_DAY = '2026-12-14';
export const GUIDE_USER = 'claire.martin';
export const GUIDE_VIEWPORT = { width: 1280, height: 800 };

/** The union of the boxes of some locators, grown by a margin and kept inside the window. */
async function around(page, locators, margin = 8) {
  const boxes = [];
  for (const l of locators) {
    const box = await l.boundingBox();
    if (box) boxes.push(box);
  }
  if (boxes.length === 0) throw new Error('nothing to crop to');
  const x = Math.max(0, Math.min(...boxes.map((b) => b.x)) - margin);
  const y = Math.max(0, Math.min(...boxes.map((b) => b.y)) - margin);
  const right = Math.min(page.viewportSize().width, Math.max(...boxes.map((b) => b.x + b.width)) + margin);
  const bottom = Math.min(page.viewportSize().height, Math.max(...boxes.map((b) => b.y + b.height)) + margin);
  return { x, y, width: right - x, height: bottom - y };
}

/** The top `height` pixels of the window below the tab strip's top. */
const topOf = (page, height) => ({ x: 0, y: 0, width: page.viewportSize().width, height });

async function still(page) {
  await page.waitForLoadState('networkidle').catch(() => {});
  await page.waitForTimeout(400);
}

async function board(page) {
  await page.getByTitle('Tableau de navigation').first().click();
  await page.getByTestId('navigation-board').waitFor();
}

/** Opens a module from the board by its tile's name, through the board's search. */
async function openModule(page, name) {
  await board(page);
  const search = page.getByTestId('board-search');
  await search.fill(name);
  await page.getByTestId('navigation-board').getByText(name, { exact: true }).first().click();
  await search.fill('').catch(() => {});
  await still(page);
}

export const GUIDE_SHOTS = [
  {
    file: '1 - Premiers pas/images/page-de-connexion.png',
    async take({ page, origin }) {
      await page.goto(origin);
      const card = page.getByTestId('credentials');
      await card.waitFor();
      await page.getByLabel("Nom d'utilisateur").fill('claire.martin');
      return around(page, [card], 16);
    },
  },
  {
    file: '1 - Premiers pas/images/tableau-de-navigation.png',
    async take({ page, user, password }) {
      await page.getByLabel("Nom d'utilisateur").fill(user);
      await page.getByLabel('Mot de passe', { exact: true }).fill(password);
      await page.getByRole('button', { name: 'Se connecter' }).click();
      await page.getByTestId('navigation-board').waitFor();
      await still(page);
      return undefined;
    },
  },
  {
    file: '1 - Premiers pas/images/recherche-d-un-module.png',
    async take({ page }) {
      await page.getByTestId('board-search').fill('Cli');
      await still(page);
      return around(page, [page.getByTestId('board-toolbar'), page.getByTestId('board-grid')], 0).then((box) => ({ ...box, height: Math.min(box.height, 300) }));
    },
  },
];
