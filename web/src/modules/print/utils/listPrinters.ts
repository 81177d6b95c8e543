import type { BridgePrinter } from '../../../generated/bridgeCommands';
import { pagePlatform } from '../../windows/state/pagePlatform';
import type { WindowPlatform } from '../../windows/state/WindowPlatform';

/** The machine's printers; none outside the desktop application. A native failure rejects with its text. */
export async function listPrinters(platform: WindowPlatform = pagePlatform): Promise<BridgePrinter[]> {
  const bridge = platform.desktop();
  if (!bridge) return [];
  return bridge.invoke('list_printers', {});
}
