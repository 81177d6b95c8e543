// A browser DOM (happy-dom) on Node's global object, for component tests that also load the
// WebAssembly core: the core loads only under the Node test environment, so the DOM is
// installed here rather than through a DOM test environment.
import { Window } from 'happy-dom';

let installed = false;

export function installDom(): void {
  if (installed) return;
  installed = true;
  const window = new Window({ url: 'http://localhost/' });
  const g = globalThis as Record<string, unknown>;
  for (const key of Object.getOwnPropertyNames(window)) {
    // Node's own Event classes are not the DOM's: the DOM's replace them.
    if (key in g && !/Event(Target)?$/.test(key)) continue;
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
}
