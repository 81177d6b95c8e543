import type { CSSProperties } from 'react';

/** Where a popup goes: `style` is {top, left} downwards and {bottom, left} upwards. */
export interface PopupPlacement {
  top: number;
  left: number;
  direction: 'down' | 'up';
  style: CSSProperties;
}
