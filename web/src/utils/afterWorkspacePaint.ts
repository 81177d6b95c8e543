// The moment a window's workspace has first been drawn. Work that its first frame does not
// need (the session's hub connections, whose client library is fetched for them) waits for
// it, so that the tab bar and the board are not held up by it. A hidden window is given no
// frames: there the work starts after a short wait all the same.
import { afterNextPaint } from './afterNextPaint';

const HIDDEN_WINDOW_WAIT_MS = 1000;

let painted = false;
const waiting: Array<() => void> = [];

/** Runs `work` once the workspace has painted (at once when it already has). */
export function afterWorkspacePaint(work: () => void): void {
  if (painted) work();
  else waiting.push(work);
}

/** The workspace calls this once mounted: what waits runs just after the next frame. */
export function workspaceMounted(): void {
  if (painted) return;
  afterNextPaint(() => {
    painted = true;
    for (const work of waiting.splice(0)) work();
  }, HIDDEN_WINDOW_WAIT_MS);
}
