import type { NavigationBoardLayout } from '../../userConfig/state/NavigationBoardLayout';
import { setConfigValue } from '../../userConfig/state/setConfigValue';
import { userConfigStore } from '../../userConfig/state/userConfigStore';

export interface BoardLayoutWriter {
  /** Writes the whole layout into the user configuration at once and (re)starts the wait before saving. */
  write(layout: NavigationBoardLayout): void;
  /** Sends a pending save now (the board closes). */
  flush(): void;
}

/**
 * The board's writes: every change lands in the user-configuration record at once, so the
 * board (and the other windows) redraw from it, and the record is saved to the server one
 * second after the last change. Save failures are ignored: the local record keeps the change.
 */
export function createBoardLayoutWriter(
  options: { delayMs?: number; save?: () => Promise<unknown> } = {},
): BoardLayoutWriter {
  const delayMs = options.delayMs ?? 1000;
  const save = options.save ?? (() => userConfigStore().saveAll());
  let timer: ReturnType<typeof setTimeout> | undefined;

  function flush(): void {
    if (timer === undefined) return;
    clearTimeout(timer);
    timer = undefined;
    save().catch(() => undefined);
  }

  return {
    write(layout) {
      setConfigValue('navigationBoardLayout', layout);
      if (timer !== undefined) clearTimeout(timer);
      timer = setTimeout(flush, delayMs);
    },
    flush,
  };
}
