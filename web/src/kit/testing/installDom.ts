// A browser DOM (happy-dom) on Node's global object, for component tests that also load the
// WebAssembly core: the core loads only under the Node test environment, so the DOM is
// installed here rather than through a DOM test environment.
import { Window } from 'happy-dom';

let installed: Window | undefined;
// The window's own names put on the global object: those Node lacks, and the DOM's events.
let names: string[] = [];

function install(window: Window): void {
  const g = globalThis as Record<string, unknown>;
  // Node's own Event classes are not the DOM's: the DOM's replace them.
  if (installed === undefined) names = Object.getOwnPropertyNames(window).filter((key) => !(key in g) || /Event(Target)?$/.test(key));
  for (const key of names) {
    try {
      g[key] = (window as unknown as Record<string, unknown>)[key];
    } catch {
      // A getter that needs the window as receiver: skipped.
    }
  }
  g.window = window;
  g.document = window.document;
  g.navigator = window.navigator;
  g.IS_REACT_ACT_ENVIRONMENT = true;
  installed = window;
}

export function installDom(): void {
  if (installed === undefined) install(new Window({ url: 'http://localhost/' }));
}

/**
 * Test files that share one module graph: a new window in place of the installed one (its
 * document, storage, listeners and timers gone with it), as a file of its own would start.
 */
export function replaceDom(): void {
  const old = installed;
  install(new Window({ url: 'http://localhost/' }));
  void old?.happyDOM.abort();
}
