// The part of Playwright's page and locator interface that the shared scenario steps
// (web/e2e/support/daysWork.mjs) use, over a WebDriver session of the desktop host: locators
// are chains resolved in the page at each use (CSS with Playwright's ":visible", a role and
// accessible name, a placeholder, a test id, a text filter, the parent, an index), actions wait
// for their element as Playwright's do, and the mouse's moves between a press and a release go
// as one WebDriver action chain.
import { writeFileSync } from 'node:fs';
import { Key, Origin, sleep, until } from './host.mjs';

const KEYS = { Tab: Key.TAB, Enter: Key.ENTER, Escape: Key.ESCAPE, Backspace: Key.BACK_SPACE, ArrowDown: Key.ARROW_DOWN };

// Runs in the page: the elements a chain of steps designates.
const RESOLVE = `
const [steps] = arguments;
// What a user reads of an element: its text without the parts hidden from reading (a
// required field's "*" mark).
const text = (e) => {
  let node = e;
  if (e.querySelector('[aria-hidden="true"]')) {
    node = e.cloneNode(true);
    node.querySelectorAll('[aria-hidden="true"]').forEach((h) => h.remove());
  }
  return (node === e ? e.innerText ?? e.textContent : node.textContent ?? '').replace(/\\s+/g, ' ').trim();
};
const visible = (e) => {
  const r = e.getBoundingClientRect();
  if (r.width === 0 && r.height === 0) return false;
  for (let n = e; n && n.nodeType === 1; n = n.parentElement) {
    const s = getComputedStyle(n);
    if (s.display === 'none' || s.visibility === 'hidden' || s.opacity === '0' && n === e) return false;
  }
  return true;
};
const matches = (value, m) => m.re ? new RegExp(m.re, m.flags).test(value)
  : m.exact ? value === m.text : value.toLowerCase().includes(m.text.toLowerCase());
const ROLES = {
  button: 'button, [role="button"], input[type="button"], input[type="submit"]',
  option: '[role="option"], option', tab: '[role="tab"]', link: 'a[href], [role="link"]',
  checkbox: 'input[type="checkbox"], [role="checkbox"]', textbox: 'input:not([type]), input[type="text"], textarea, [role="textbox"]',
  dialog: 'dialog, [role="dialog"]', menuitem: '[role="menuitem"]', row: 'tr, [role="row"]',
};
const accessibleName = (e) => {
  const label = e.getAttribute('aria-label');
  if (label) return label.trim();
  const by = e.getAttribute('aria-labelledby');
  if (by) return by.split(/\\s+/).map((id) => text(document.getElementById(id) ?? document.createElement('i'))).join(' ');
  return text(e) || (e.getAttribute('title') ?? '').trim() || (e.value ?? '');
};
let set = [document];
for (const step of steps) {
  const next = [];
  for (const base of set) {
    if (step.css !== undefined) {
      let css = step.css, onlyVisible = false;
      if (css.endsWith(':visible')) { css = css.slice(0, -8); onlyVisible = true; }
      css = css.replace(/:visible(?=[\\s>+~\\[]|$)/g, () => { onlyVisible = true; return ''; });
      for (const e of base.querySelectorAll(css)) if (!onlyVisible || visible(e)) next.push(e);
    } else if (step.role) {
      for (const e of base.querySelectorAll(ROLES[step.role] ?? '[role="' + step.role + '"]'))
        if (visible(e) && e.closest('[aria-hidden="true"]') === null && (!step.name || matches(accessibleName(e), step.name))) next.push(e);
    } else if (step.placeholder) {
      for (const e of base.querySelectorAll('[placeholder]')) if (matches(e.getAttribute('placeholder'), step.placeholder)) next.push(e);
    } else if (step.testId) {
      next.push(...base.querySelectorAll('[data-testid="' + step.testId + '"]'));
    } else if (step.text) {
      // The innermost elements whose own text matches, as getByText finds them.
      for (const e of base.querySelectorAll('body *'))
        if (matches(text(e), step.text) && ![...e.children].some((c) => matches(text(c), step.text))) next.push(e);
    } else if (step.hasText) {
      if (base !== document && matches(text(base), step.hasText)) next.push(base);
    } else if (step.parent) {
      if (base.parentElement) next.push(base.parentElement);
    } else if (step.visibleOnly) {
      // Shown to the user: in view and not covered at its centre (a drawer over a sheet's header).
      if (base === document || !visible(base)) continue;
      const r = base.getBoundingClientRect();
      const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
      if (hit && (hit === base || base.contains(hit))) next.push(base);
    }
  }
  set = step.nth === undefined ? [...new Set(next)] : set;
  if (step.nth !== undefined) set = step.nth === -1 ? set.slice(-1) : set.slice(step.nth, step.nth + 1);
}
return set.filter((e) => e !== document);
`;

const matcher = (value, exact = false) =>
  value instanceof RegExp ? { re: value.source, flags: value.flags } : { text: String(value), exact };

export class Locator {
  constructor(page, steps) {
    this.page = page;
    this.steps = steps;
  }
  chain(...steps) {
    return new Locator(this.page, [...this.steps, ...steps]);
  }
  locator(selector, options = {}) {
    const steps = [];
    if (selector === 'xpath=..') steps.push({ parent: true });
    else if (selector === 'visible=true') steps.push({ visibleOnly: true });
    else steps.push({ css: selector });
    if (options.hasText !== undefined) steps.push({ hasText: matcher(options.hasText) });
    return this.chain(...steps);
  }
  getByRole(role, options = {}) {
    return this.chain({ role, name: options.name === undefined ? undefined : matcher(options.name, options.exact) });
  }
  getByPlaceholder(text, options = {}) {
    return this.chain({ placeholder: matcher(text, options.exact) });
  }
  getByTestId(id) {
    return this.chain({ testId: id });
  }
  getByText(text, options = {}) {
    return this.chain({ text: matcher(text, options.exact) });
  }
  filter({ hasText }) {
    return this.chain({ hasText: matcher(hasText) });
  }
  first() {
    return this.chain({ nth: 0 });
  }
  last() {
    return this.chain({ nth: -1 });
  }
  nth(n) {
    return this.chain({ nth: n });
  }
  async all() {
    return this.page.session.executeScript(RESOLVE, this.steps);
  }
  async count() {
    return (await this.all()).length;
  }
  /** The first element, once there (and shown, unless `attached` is enough). */
  async element(state = 'visible', timeout = this.page.timeout) {
    return until(async () => {
      const [e] = await this.all();
      if (!e) return null;
      if (state === 'attached') return e;
      return (await this.page.session.executeScript(`const r = arguments[0].getBoundingClientRect(); return r.width > 0 || r.height > 0;`, e)) ? e : null;
    }, `${JSON.stringify(this.steps)} (${state})`, timeout);
  }
  async waitFor({ state = 'visible', timeout } = {}) {
    if (state === 'hidden' || state === 'detached') {
      await until(async () => (await this.count()) === 0, `${JSON.stringify(this.steps)} gone`, timeout ?? this.page.timeout);
      return;
    }
    await this.element(state, timeout);
  }
  async isVisible() {
    const [e] = await this.all();
    if (!e) return false;
    return this.page.session.executeScript(`const r = arguments[0].getBoundingClientRect(); return r.width > 0 || r.height > 0;`, e);
  }
  async isEditable() {
    const e = await this.element('attached');
    return this.page.session.executeScript('const e = arguments[0]; return !e.disabled && !e.readOnly;', e);
  }
  /** A click where the element is, retried while something else covers it (an animation ending). */
  async click() {
    await until(async () => {
      const e = await this.element();
      const box = await this.page.session.executeScript(
        `arguments[0].scrollIntoView({ block: 'center', inline: 'center' }); const r = arguments[0].getBoundingClientRect();
         return { x: r.x + r.width / 2, y: r.y + r.height / 2 };`, e);
      try {
        await e.click();
      } catch (error) {
        // WebKit's element click refuses some elements a pointer reaches (an icon button in a
        // transformed drawer): the mouse then presses where the element is, as a user does.
        if (error.name === 'ElementClickInterceptedError') throw error;
        await this.page.session.actions({ async: true }).move({ x: Math.round(box.x), y: Math.round(box.y), origin: Origin.VIEWPORT }).click().perform();
      }
      return true;
    }, `a click on ${JSON.stringify(this.steps)}`, this.page.timeout);
  }
  /** The element typed into: itself when it takes text, else the control inside it (as Playwright retargets). */
  async control(state = 'visible') {
    const e = await this.element(state);
    return this.page.session.executeScript(
      `const e = arguments[0]; const takes = (n) => n.matches('input, textarea, [contenteditable=""], [contenteditable="true"]');
       return takes(e) ? e : e.control ?? e.querySelector('input, textarea, [contenteditable=""], [contenteditable="true"]') ?? e;`, e);
  }
  /** Replaces the field's text by typing, as a user does (select all, then the value). */
  // The keys go to the focused element as the keyboard's would (WebKit's element "send keys"
  // refuses a field that a focus handler moves the focus around).
  async fill(value) {
    const e = await this.control();
    await e.click();
    const keys = this.page.session.actions({ async: true }).keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL);
    await keys.sendKeys(value === '' ? Key.BACK_SPACE : String(value)).perform();
  }
  async press(key) {
    const e = await this.control('attached');
    const focused = await this.page.session.executeScript('return document.activeElement === arguments[0];', e);
    if (!focused) await e.click();
    await this.page.session.actions({ async: true }).sendKeys(KEYS[key] ?? key).perform();
  }
  async innerText() {
    const e = await this.element('attached');
    return this.page.session.executeScript('return arguments[0].innerText;', e);
  }
  async textContent() {
    const e = await this.element('attached');
    return this.page.session.executeScript('return arguments[0].textContent;', e);
  }
  async getAttribute(name) {
    const e = await this.element('attached');
    return this.page.session.executeScript('return arguments[0].getAttribute(arguments[1]);', e, name);
  }
  async inputValue() {
    const e = await this.element('attached');
    return this.page.session.executeScript('return arguments[0].value;', e);
  }
  async boundingBox() {
    const e = await this.element();
    return this.page.session.executeScript(
      'const r = arguments[0].getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height };', e);
  }
}

export class Page extends Locator {
  constructor(session, { timeout = 30_000, shotsDir } = {}) {
    super(null, []);
    this.page = this;
    this.session = session;
    this.timeout = timeout;
    this.shotsDir = shotsDir;
    const moves = [];
    let pressed = null;
    this.mouse = {
      move: async (x, y) => {
        if (pressed) moves.push([x, y]);
        else this.mouse.at = [x, y];
      },
      down: async () => {
        pressed = this.mouse.at ?? [0, 0];
      },
      up: async () => {
        const actions = this.session.actions({ async: true });
        actions.move({ x: Math.round(pressed[0]), y: Math.round(pressed[1]), origin: Origin.VIEWPORT }).press();
        for (const [x, y] of moves.splice(0)) actions.move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT, duration: 30 });
        await actions.release().perform();
        pressed = null;
      },
    };
  }
  setDefaultTimeout(ms) {
    this.timeout = ms;
  }
  async goto(url) {
    await this.session.get(url);
  }
  async waitForTimeout(ms) {
    await sleep(ms);
  }
  async evaluate(body, arg) {
    return this.session.executeScript(typeof body === 'function' ? `return (${body})(arguments[0]);` : body, arg);
  }
  async screenshot({ path }) {
    writeFileSync(path, Buffer.from(await this.session.takeScreenshot(), 'base64'));
  }
}
