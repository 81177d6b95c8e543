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
const [allSteps] = arguments;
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
  // A form control is named by its label (a box inside its <label>, or one pointing at it).
  if (e.labels?.length && !text(e)) return [...e.labels].map(text).join(' ');
  return text(e) || (e.getAttribute('title') ?? '').trim() || (e.value ?? '');
};
const resolve = (steps, roots) => {
let set = roots;
for (const step of steps) {
  const next = [];
  for (const base of set) {
    if (step.css !== undefined) {
      let css = step.css, onlyVisible = false;
      if (css.endsWith(':visible')) { css = css.slice(0, -8); onlyVisible = true; }
      css = css.replace(/:visible(?=[\\s>+~\\[,]|$)/g, () => { onlyVisible = true; return ''; });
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
      // The scope's own element counts too, as in Playwright (a subtitle holding the text itself).
      for (const e of base === document ? base.querySelectorAll('body *') : [base, ...base.querySelectorAll('*')])
        if (matches(text(e), step.text) && ![...e.children].some((c) => matches(text(c), step.text))) next.push(e);
    } else if (step.hasText) {
      if (base !== document && matches(text(base), step.hasText)) next.push(base);
    } else if (step.parent) {
      if (base.parentElement) next.push(base.parentElement);
    } else if (step.nextSibling) {
      if (base.nextElementSibling) next.push(base.nextElementSibling);
    } else if (step.has) {
      if (base !== document && resolve(step.has, [base]).some((e) => e !== base)) next.push(base);
    } else if (step.hasNot) {
      if (base !== document && !resolve(step.hasNot, [base]).some((e) => e !== base)) next.push(base);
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
return set;
};
return resolve(allSteps, [document]).filter((e) => e !== document);
`;

// The page renders again under the driver: an element found a moment ago can be gone, replaced
// by its new rendering, when the driver hands it over. Playwright's locators find theirs again
// at each use; so do these, whatever the action.
async function again(action) {
  for (let attempt = 0; ; attempt++) {
    try {
      return await action();
    } catch (error) {
      if (error.name !== 'StaleElementReferenceError' || attempt >= 50) throw error;
      await sleep(50);
    }
  }
}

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
    const ancestor = /^xpath=ancestor::\*\[(\d+)\]$/.exec(selector);
    if (selector === 'xpath=..') steps.push({ parent: true });
    else if (ancestor) for (let i = 0; i < Number(ancestor[1]); i++) steps.push({ parent: true });
    else if (selector === 'xpath=following-sibling::*[1]') steps.push({ nextSibling: true });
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
  /** Kept when holding the text, an element `has` designates inside it, none `hasNot` does. */
  filter({ hasText, has, hasNot }) {
    const steps = [];
    if (hasText !== undefined) steps.push({ hasText: matcher(hasText) });
    if (has) steps.push({ has: has.steps });
    if (hasNot) steps.push({ hasNot: hasNot.steps });
    return this.chain(...steps);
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
    return again(() => this.page.session.executeScript(RESOLVE, this.steps));
  }
  // Counted in the page: handing the elements over fails when one leaves the page meanwhile
  // (a list answering a search), where a count has nothing to hand over.
  async count() {
    return this.page.session.executeScript(`return (function () { ${RESOLVE} }).apply(null, [arguments[0]]).length;`, this.steps);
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
  /**
   * The element once its box holds still from one animation frame to the next, as Playwright's actions
   * wait for it: the host's quotation drawer slides open for a second or two under a virtual
   * display's software rendering, and a click during the slide went where the element no
   * longer was (the library's search field missed, Ctrl+A selecting the whole page and the
   * search typed into nothing).
   */
  async settled(e, ms = 5_000) {
    // A stale element throws, and the caller's own wait finds it again; one that keeps moving
    // (a spinner) is taken as it is after a while.
    const end = Date.now() + ms;
    while (Date.now() < end) {
      const still = await this.page.session.executeAsyncScript(`const [e, done] = arguments;
        const box = () => { const r = e.getBoundingClientRect(); return [r.x, r.y, r.width, r.height].join(); };
        const before = box();
        // A frame that never comes (a window drawn nowhere) answers all the same.
        const timer = setTimeout(() => done(false), 1000);
        requestAnimationFrame(() => { clearTimeout(timer); done(box() === before); });`, e);
      if (still) break;
    }
    return e;
  }
  async waitFor({ state = 'visible', timeout } = {}) {
    if (state === 'hidden' || state === 'detached') {
      await until(async () => (await this.count()) === 0, `${JSON.stringify(this.steps)} gone`, timeout ?? this.page.timeout);
      return;
    }
    await this.element(state, timeout);
  }
  async isVisible() {
    return again(async () => {
      const [e] = await this.all();
      if (!e) return false;
      return this.page.session.executeScript(`const r = arguments[0].getBoundingClientRect(); return r.width > 0 || r.height > 0;`, e);
    });
  }
  async isEditable() {
    return again(async () => {
      const e = await this.element('attached');
      return this.page.session.executeScript('const e = arguments[0]; return !e.disabled && !e.readOnly;', e);
    });
  }
  // The elements are found and handed over in the one script: WebKitWebDriver hands a list of
  // elements to a script as plain objects.
  async evaluateAll(body, arg) {
    return this.page.session.executeScript(`const els = (function () { ${RESOLVE} }).apply(null, [arguments[0]]); return (${body})(els, arguments[1]);`, this.steps, arg);
  }
  async elementHandle() {
    return this.element('attached');
  }
  /** A double click where the element is, as the mouse gives it. */
  async dblclick() {
    return again(async () => {
      const e = await this.element();
      await this.page.session.executeScript(`arguments[0].scrollIntoView({ block: 'center', inline: 'center' });`, e);
      await this.settled(e);
      await this.page.session.actions({ async: true }).doubleClick(e).perform();
    });
  }
  /** A click where the element is, retried while something else covers it (an animation ending). */
  async click({ modifiers = [] } = {}) {
    if (modifiers.length > 0) {
      // The keys held down around the mouse's click (a list's Ctrl+click adds to the selection).
      // WebKitWebDriver's click leaves the held keys out of its mouse events (ctrlKey false, so
      // the list selects that one row): the real click is caught before the page sees it, what it
      // carried is logged, and the click is given to the element with its keys as the page's
      // own events.
      const keys = modifiers.map((m) => ({ Control: Key.CONTROL, Shift: Key.SHIFT, Meta: Key.META, Alt: Key.ALT })[m]);
      const wanted = Object.fromEntries(modifiers.map((m) => [`${{ Control: 'ctrl', Shift: 'shift', Meta: 'meta', Alt: 'alt' }[m]}Key`, true]));
      const e = await this.element();
      await this.page.session.executeScript(`arguments[0].scrollIntoView({ block: 'center', inline: 'center' });
        const held = window.__vorlaneHeld = { seen: null, types: ['pointerdown', 'mousedown', 'pointerup', 'mouseup', 'click'] };
        held.block = (ev) => {
          ev.stopImmediatePropagation();
          ev.preventDefault();
          if (ev.type === 'click') held.seen = { ctrlKey: ev.ctrlKey, shiftKey: ev.shiftKey, metaKey: ev.metaKey, altKey: ev.altKey };
        };
        for (const t of held.types) window.addEventListener(t, held.block, { capture: true });`, e);
      let chain = this.page.session.actions({ async: true });
      for (const k of keys) chain = chain.keyDown(k);
      chain = chain.move({ origin: e }).click();
      for (const k of keys) chain = chain.keyUp(k);
      await chain.perform();
      const seen = await this.page.session.executeScript(`const held = window.__vorlaneHeld;
        for (const t of held.types) window.removeEventListener(t, held.block, { capture: true });
        return held.seen;`);
      if (!this.page.modifiersLogged) {
        this.page.modifiersLogged = true;
        console.log(`WebKitWebDriver's click with ${modifiers.join('+')} held came with ${JSON.stringify(seen)}`);
      }
      await this.page.session.executeScript(`const [el, keys] = arguments;
        const r = el.getBoundingClientRect();
        const at = { bubbles: true, cancelable: true, view: window, clientX: r.x + r.width / 2, clientY: r.y + r.height / 2, button: 0, ...keys };
        el.dispatchEvent(new MouseEvent('mousedown', at));
        el.dispatchEvent(new MouseEvent('mouseup', at));
        el.dispatchEvent(new MouseEvent('click', { ...at, detail: 1 }));`, e, wanted);
      return;
    }
    await until(async () => {
      const e = await this.settled(await this.element());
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
    return again(async () => {
      const e = await this.settled(await this.control());
      try {
        await e.click();
      } catch (error) {
        // Covered (a suggestion list left open by the field before): focused as Playwright's fill does.
        if (error.name !== 'ElementClickInterceptedError') throw error;
      }
      // A click taken by something else leaves the focus elsewhere, and "select all" would then
      // select the page: the field is focused as Playwright's fill does.
      await this.page.session.executeScript('if (document.activeElement !== arguments[0]) arguments[0].focus();', e);
      const keys = this.page.session.actions({ async: true }).keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL);
      await keys.sendKeys(value === '' ? Key.BACK_SPACE : String(value)).perform();
    });
  }
  async press(key) {
    return again(async () => {
      const e = await this.control('attached');
      const focused = await this.page.session.executeScript('return document.activeElement === arguments[0];', e);
      if (!focused) await e.click();
      await this.page.session.actions({ async: true }).sendKeys(KEYS[key] ?? key).perform();
    });
  }
  async innerText() {
    return again(async () => {
      const e = await this.element('attached');
      return this.page.session.executeScript('return arguments[0].innerText;', e);
    });
  }
  async textContent() {
    return again(async () => {
      const e = await this.element('attached');
      return this.page.session.executeScript('return arguments[0].textContent;', e);
    });
  }
  async getAttribute(name) {
    return again(async () => {
      const e = await this.element('attached');
      return this.page.session.executeScript('return arguments[0].getAttribute(arguments[1]);', e, name);
    });
  }
  async inputValue() {
    return again(async () => {
      const e = await this.element('attached');
      return this.page.session.executeScript('return arguments[0].value;', e);
    });
  }
  /** Where the element rests: a drag's press goes to this box's centre. */
  async boundingBox() {
    return again(async () => {
      const e = await this.settled(await this.element());
      return this.page.session.executeScript(
        'const r = arguments[0].getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height };', e);
    });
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
        else {
          this.mouse.at = [x, y];
          // The pointer goes there (away from a hovered menu, as a step asks).
          await this.session.actions({ async: true }).move({ x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT }).perform();
        }
      },
      wheel: async (dx, dy) => {
        const [x, y] = this.mouse.at ?? [0, 0];
        await this.session.actions({ async: true }).scroll(Math.round(x), Math.round(y), Math.round(dx), Math.round(dy)).perform();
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
  /** Waits until `body(arg)` holds in the page. */
  async waitForFunction(body, arg) {
    await until(() => this.evaluate(body, arg), `${body} to hold`, this.timeout);
  }
  async evaluate(body, arg) {
    return this.session.executeScript(typeof body === 'function' ? `return (${body})(arguments[0]);` : body, arg);
  }
  async screenshot({ path }) {
    writeFileSync(path, Buffer.from(await this.session.takeScreenshot(), 'base64'));
  }
}
