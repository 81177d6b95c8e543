import type { Locator, Page } from 'playwright-core';
import type { DaysWork } from './daysWork.mjs';

export function quantity(text: string): number;
export function plain(text: string): string;

export interface StockDay extends DaysWork {
  dialog(title: string): Locator;
  filterList(fieldLabel: string, value: string): Promise<void>;
  openFromList(module: string, text: string): Promise<void>;
  sheetTab(key: string): Promise<void>;
  currentStock(): Promise<number>;
  depotStock(): Promise<Record<string, { available: number; reserved: number; inOrder: number }>>;
  newMovement(movement: { article: string; type: string; quantity: number; depot: string }): Promise<{ caption: string; before: number; after: number }>;
  editCell(scope: Locator, index: number, key: string, value: string | number): Promise<void>;
  receive(deliveryNote: string, received?: Record<number, number>): Promise<number>;
  printSelection(ids: string[], report: string): Promise<Locator>;
  idsWhere(field: string, text: string): Promise<string[]>;
}

export function stockDay(page: Page, options?: { shotsDir?: string }): StockDay;
