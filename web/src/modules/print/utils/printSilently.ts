import { pagePlatform } from '../../windows/state/pagePlatform';
import type { WindowPlatform } from '../../windows/state/WindowPlatform';
import { PRINT_HOST_LOCK } from './PRINT_JOB';
import type { PrintSnapshot } from './PrintSnapshot';
import { runPrintJob } from './runPrintJob';

/**
 * Prints the snapshot on the named printer without a dialog, one job at a time across every
 * window of the application (without named locks, jobs run as they come), named `jobName` in
 * the printer's queue ("Devis D2026001"). A native failure rejects with its plain text.
 */
export async function printSilently(
  snapshot: PrintSnapshot,
  printerName: string,
  copies: number,
  platform: WindowPlatform = pagePlatform,
  jobName?: string,
): Promise<void> {
  if (!platform.desktop()) throw new Error("L'impression directe n'est disponible que dans l'application de bureau");
  const locks = platform.locks();
  if (!locks) return runPrintJob(snapshot, printerName, copies, platform, jobName);
  await locks.request(PRINT_HOST_LOCK, {}, () => runPrintJob(snapshot, printerName, copies, platform, jobName));
}
