import type { Locator, Page } from 'playwright-core';

export interface GuideShotContext {
  page: Page;
  origin: string;
  user: string;
  password: string;
}

export interface GuideShot {
  /** Below the guide's root, beside the page that names it. */
  file: string;
  /** Signs in (or shows the page before): run even when other shots are asked for. */
  signsIn?: boolean;
  /** The pointer stays where the shot left it (to show a tooltip). */
  keepPointer?: boolean;
  take(context: GuideShotContext): Promise<Locator | { x: number; y: number; width: number; height: number } | undefined>;
}

export const GUIDE_ROOT: string;
export const GUIDE_DAY: string;
export const GUIDE_USER: string;
export const GUIDE_VIEWPORT: { width: number; height: number };
export const GUIDE_SHOTS: readonly GuideShot[];
