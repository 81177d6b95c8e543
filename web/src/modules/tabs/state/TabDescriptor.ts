// One tab of a window: what the tab bar draws and the screen it hosts.
import type { ComponentType } from 'react';

/** A screen that a tab can host: any component taking the tab's props. */
// eslint-disable-next-line @typescript-eslint/no-explicit-any
export type TabScreen = ComponentType<any>;
export type TabIcon = ComponentType<{ className?: string; size?: number | string }>;

export interface TabDescriptor {
  id: string;
  title: string;
  /** Null for a tab whose screen could not be found: the content area says so. */
  component: TabScreen | null;
  /** Must survive JSON: a tab moves between windows as its id, title and props alone. */
  props?: Record<string, unknown>;
  closable: boolean;
  isDirty: boolean;
  icon?: TabIcon;
  isLoading: boolean;
  isPinned: boolean;
}

/** What `openTab` takes: only the title and the screen are required. */
export interface OpenTabRequest extends Partial<Omit<TabDescriptor, 'title' | 'component'>> {
  title: string;
  component: TabScreen | null;
  /** Make the tab active (default true). */
  activate?: boolean;
}
