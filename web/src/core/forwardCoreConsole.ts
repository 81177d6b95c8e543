import { callCore, coreConsoleMessageCount } from './callCore';
import type { CoreConsoleMessage } from './types/store';

/** Writes the messages the core logged since the last call to the page's console. */
export function forwardCoreConsole(): void {
  // Run after every change the page applies; most of them log nothing.
  if (coreConsoleMessageCount() === 0) return;
  const messages = callCore<CoreConsoleMessage[]>('consoleMessages');
  for (const m of messages) {
    const write = m.level === 'error' ? console.error : m.level === 'warn' ? console.warn : console.log;
    if (m.data === undefined) write(m.text);
    else write(m.text, m.data);
  }
}
