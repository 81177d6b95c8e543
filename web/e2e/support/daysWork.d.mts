import type { Locator, Page } from 'playwright-core';

export const DAY: string;
export const DAY_START: string;
export function euros(text: string): number;
export function cents(x: number): number;

export interface DaysWork {
  shoot(name: string): Promise<void>;
  timed(action: () => Promise<unknown>, shown: Locator): Promise<number>;
  sheet(): Locator;
  list(): Locator;
  field(label: string): Locator;
  signIn(origin: string, user: string, password: string): Promise<void>;
  openModule(label: string): Promise<void>;
  newFromList(label: string): Promise<void>;
  listCell(text: string): Promise<Locator>;
  choose(label: string, text: string, search?: string): Promise<void>;
  type(label: string, value: string | number): Promise<void>;
  tick(label: string): Promise<void>;
  save(): Promise<void>;
  invoiceQuotation(): Promise<void>;
  openInvoiceOf(quotationNumber: string): Promise<void>;
  invoiceTotals(): Promise<{ ht: number; vat: number; ttc: number; paid: number; due: number }>;
  quotation: {
    drawer(): Locator;
    openLines(): Promise<void>;
    library(): Locator;
    card(reference: string): Locator;
    searchLibrary(reference: string): Promise<void>;
    addWithPlus(reference: string): Promise<void>;
    addByDrag(reference: string): Promise<void>;
    rows(): Locator;
    cell(index: number, key: string): Locator;
    edit(index: number, key: string, value: string | number): Promise<void>;
    setVat(index: number, vat: string): Promise<void>;
    totals(): Promise<{ ht: number; vat: number; ttc: number }>;
  };
}

export function daysWork(page: Page, options?: { shotsDir?: string }): DaysWork;
