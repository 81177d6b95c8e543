import type { ComponentType } from 'react';

/** One of the sheet's own commands in its banner, governed by the lock machine's action of that id. */
export interface BannerActionButton {
  /** The action id of the entity's lock machine; an id no machine knows is not governed. */
  id: string;
  icon: ComponentType<{ size?: number | string; className?: string }>;
  label?: string;
  /** The tooltip. */
  title: string;
  onClick: () => void;
  disabled?: boolean;
}
