/**
 * Content kept in the page while out of sight (a closed drawer's rows made ahead) is put out of
 * the focus order and of the accessibility tree, and given back a few subtrees a frame.
 *
 * Giving up `inert` on an element makes the browser compute the style of every element under
 * it again (≈25 µs each here: a thousand-line table and its sidebar, ≈2,000 elements, took one
 * 40 ms frame). So `inert` is set not on the content's root but on its subtrees of at most
 * `budget` elements, and taken off them a batch of at most `budget` elements a frame. The
 * elements above those subtrees stay as they are: the root is `aria-hidden` meanwhile, and
 * those that can scroll get `tabindex="-1"` (a scroll area whose content is all inert would
 * otherwise take keyboard focus itself).
 */
export const SLEEP_BUDGET = 400;

export interface DrawerSleep {
  /** Gives everything back, `budget` elements a frame; `done` once all is. Returns a cancel. */
  wake: (done?: () => void) => () => void;
  /** Gives everything back at once (the content goes away). */
  release: () => void;
}

const sizeOf = (element: Element) => element.getElementsByTagName('*').length + 1;

/** The subtrees of `root` of at most `budget` elements, in document order, and the elements above them. */
export function partsOf(root: Element, budget = SLEEP_BUDGET): { parts: Element[]; above: Element[] } {
  const parts: Element[] = [];
  const above: Element[] = [];
  const visit = (element: Element) => {
    for (const child of element.children) {
      if (sizeOf(child) <= budget) parts.push(child);
      else {
        above.push(child);
        visit(child);
      }
    }
  };
  visit(root);
  return { parts, above };
}

/** Puts what is under `root` to sleep (see above) until woken or released. */
export function putToSleep(root: HTMLElement, budget = SLEEP_BUDGET): DrawerSleep {
  const marked = new Set<Element>();
  const mark = (element: Element) => {
    if (element.hasAttribute('inert')) return;
    element.setAttribute('inert', '');
    marked.add(element);
  };
  const { parts, above } = partsOf(root, budget);
  parts.forEach(mark);
  // An element above the parts that takes focus by itself only when it scrolls; marked
  // whether it scrolls now or not, since it may once rows are added.
  const untabbed = [root, ...above].filter((e): e is HTMLElement => e instanceof HTMLElement && !e.hasAttribute('tabindex'));
  for (const e of untabbed) e.setAttribute('tabindex', '-1');
  const hadHidden = root.getAttribute('aria-hidden');
  root.setAttribute('aria-hidden', 'true');
  // What is added while asleep (a row of a line changed elsewhere) sleeps too, before anything
  // can focus it: the observer runs before the page next renders or takes input.
  const observer = typeof MutationObserver === 'function' ? new MutationObserver((records) => {
    for (const record of records)
      for (const node of record.addedNodes) if (node instanceof Element && node.isConnected && !node.closest('[inert]')) mark(node);
  }) : null;
  observer?.observe(root, { childList: true, subtree: true });

  const restoreAbove = () => {
    observer?.disconnect();
    if (hadHidden === null) root.removeAttribute('aria-hidden');
    else root.setAttribute('aria-hidden', hadHidden);
  };
  const restoreTabs = () => {
    for (const e of untabbed) if (e.getAttribute('tabindex') === '-1') e.removeAttribute('tabindex');
  };
  return {
    wake: (done) => {
      restoreAbove();
      // In document order, the first in view first.
      const queue = [...marked].filter((e) => e.isConnected);
      let frame = 0;
      const step = () => {
        let spent = 0;
        while (queue.length > 0 && (spent === 0 || spent + sizeOf(queue[0]!) <= budget)) {
          const element = queue.shift()!;
          spent += sizeOf(element);
          element.removeAttribute('inert');
          marked.delete(element);
        }
        if (queue.length > 0) frame = requestAnimationFrame(step);
        else {
          marked.clear();
          restoreTabs();
          done?.();
        }
      };
      step();
      return () => cancelAnimationFrame(frame);
    },
    release: () => {
      restoreAbove();
      for (const e of marked) e.removeAttribute('inert');
      marked.clear();
      restoreTabs();
    },
  };
}
