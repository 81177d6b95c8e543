import type { BridgePrinter } from '../../../generated/bridgeCommands';

/** The printer to offer first: the remembered one when still installed, else the default, else the first; "" for none. */
export function preselectPrinter(printers: BridgePrinter[], remembered: string): string {
  if (remembered && printers.some((p) => p.name === remembered)) return remembered;
  return (printers.find((p) => p.isDefault) ?? printers[0])?.name ?? '';
}
