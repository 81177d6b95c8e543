// The page calls the sales and billing harnesses' test files share: records made, read and
// changed in the page's stores, and a parameter set, through the harness's globals.
import type { Page } from 'playwright-core';

type Rec = Record<string, unknown>;
type PiecesWindow = typeof globalThis & {
  screens: { createLocal(endpoint: string, values: Rec): string; record(endpoint: string, id: string): Rec | null; update(endpoint: string, id: string, values: Rec): void };
  salesPieces: { setParameter(key: string, value: unknown, type?: string): void };
};

/** A short random suffix for the numbers and names a test makes. */
export const uid = (): string => Math.random().toString(36).slice(2, 8);

/** `page` is read at each call: the file's page is opened after these are made. */
export function salesPiecesCalls(page: () => Page) {
  return {
    local: (endpoint: string, values: Rec) =>
      page().evaluate(([e, v]) => (globalThis as PiecesWindow).screens.createLocal(e as string, v as Rec), [endpoint, values] as const),
    record: (endpoint: string, id: string) =>
      page().evaluate(([e, i]) => (globalThis as PiecesWindow).screens.record(e as string, i as string), [endpoint, id] as const),
    update: (endpoint: string, id: string, values: Rec) =>
      page().evaluate(([e, i, v]) => (globalThis as PiecesWindow).screens.update(e as string, i as string, v as Rec), [endpoint, id, values] as const),
    setParameter: (key: string, value: unknown, type: string) =>
      page().evaluate(([k, v, t]) => (globalThis as PiecesWindow).salesPieces.setParameter(k as string, v, t as string), [key, value, type] as const),
  };
}
