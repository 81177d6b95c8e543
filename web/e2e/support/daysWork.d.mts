import type { Locator, Page } from 'playwright-core';

export const DAY: string;
export const DAY_START: string;
export function euros(text: string): number;
export function cents(x: number): number;
export const NEW_CLIENT: { civility: string; name: string; firstName: string; site: string; address: string; postcode: string; city: string };

type ServerRecord = Record<string, unknown>;
export interface ApiSession {
  (method: string, route: string, body?: unknown): Promise<{ Data: ServerRecord[] } & ServerRecord>;
  read(entity: string, field: string, value: string): Promise<ServerRecord[]>;
}
export function apiSession(roots: { auth: string; api: string }, user: string, password: string): Promise<ApiSession>;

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
  newClientWithSite(): Promise<void>;
  deviceFromPark(site: string, serial: string): Promise<void>;
  contractFromContracts(company: string, search?: string): Promise<void>;
  dragOntoPlanning(
    appointmentNumber: string,
    technician: string,
    options?: { hour?: string; nextHour?: string; beforeDrag?: () => Promise<unknown> },
  ): Promise<{ to: { x: number; y: number }; slot: { y: number; height: number }; column: { x: number; y: number; width: number; height: number } }>;
  balance(): Promise<number>;
  receiptOnInvoice(amount: number, options?: { share?: number }): Promise<void>;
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
    addByDrag(reference: string, options?: { release?: boolean }): Promise<void>;
    rows(): Locator;
    cell(index: number, key: string): Locator;
    edit(index: number, key: string, value: string | number): Promise<void>;
    setVat(index: number, vat: string): Promise<void>;
    totals(): Promise<{ ht: number; vat: number; ttc: number }>;
  };
}

export function daysWork(page: Page, options?: { shotsDir?: string }): DaysWork;
