// The live preview harness signed in to the devserver's demo company, opened once for the
// tests of a file and closed after them, with the hooks the harness page exposes.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { openScreensWorkspace, type ScreensWorkspace } from './screensWorkspace';

export interface LivePreviewGlobals {
  screens: { openSheet(e: string, id: string): Promise<void>; openTabById(id: string): unknown; tabs(): { id: string; title: string }[]; activeTabId(): string | null };
  livePreview: {
    openEntity(type: string, id: string, title: string): void;
    openReport(templateId: string, type: string, ids: string[], title: string): void;
    clearTarget(): void;
    target(): { entityIds: string[] } | null;
    lineFocus(): unknown;
    firstIds(endpoint: string, count: number): Promise<string[]>;
    cachedIds(endpoint: string): string[];
    loadWhereFieldIn(endpoint: string, field: string, values: string[]): Promise<void>;
    loadChildren(endpoint: string, field: string, parents: string[]): Promise<void>;
    printDocument(): Promise<string>;
    language(code: string): Promise<void>;
    catalogue(): { id: string; kind: 'entity' | 'selection'; entityType: string }[];
  };
}
export type LivePreviewWindow = typeof globalThis & LivePreviewGlobals;

/** Opens the harness before the file's tests and hands it to `opened`; closes it after them. */
export function withLivePreviewWorkspace(opened: (workspace: ScreensWorkspace) => void): void {
  let workspace: ScreensWorkspace | undefined;
  beforeAll(async () => {
    workspace = await openScreensWorkspace({ harness: 'livePreview' });
    opened(workspace);
  }, 180_000);
  afterAll(async () => {
    await workspace?.close();
  });
}

/** What the report files read of the harness (`page` read at each call, as it is opened later). */
export function previewReaders(page: () => Page) {
  return {
    firstIds: (endpoint: string, count: number) =>
      page().evaluate(([e, c]) => (globalThis as LivePreviewWindow).livePreview.firstIds(e as string, c as number), [endpoint, count] as const),
    /** The report's subtitle (its count of rows) on its first page. */
    subtitle: () => page().locator('.preview-pages-wrapper .report-header .subtitle'),
    /** The texts of the preview's elements a selector names, on every page. */
    texts: (selector: string) => page().locator(`.preview-pages-wrapper ${selector}`).allInnerTexts(),
  };
}
