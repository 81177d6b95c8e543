import { FileText, Hammer, MessageSquare, Package, Truck, Wrench, type LucideIcon } from 'lucide-react';

/** The icon of each document line type: piece, labour, composite, travel, contract, comment. */
export const LINE_TYPE_ICONS: Readonly<Record<string, LucideIcon>> = {
  P: Package,
  M: Wrench,
  O: Hammer,
  D: Truck,
  E: FileText,
  C: MessageSquare,
};
