import type { ReactNode } from 'react';

/** What the drawer's handle is given to draw itself. */
export interface DrawerHandleProps {
  isOpen: boolean;
  toggle: () => void;
  onDragStart: (event: React.MouseEvent) => void;
  /**
   * The banner's action buttons while the drawer covers the banner, else null; a drawer made
   * ahead (`mountAhead`) gives them from when its content is made, hidden and out of the flow
   * until it covers the banner.
   */
  bannerActions: ReactNode | null;
}

/** A drawer over the bottom of a sheet, pulled up by its handle. */
export interface SheetBottomDrawerConfig {
  /** Pixels. Default 60. */
  closedHeight?: number;
  /** Pixels. Default 500. */
  defaultHeight?: number;
  renderHandle: (props: DrawerHandleProps) => ReactNode;
  /** Each new value opens the drawer. */
  openTick?: number;
  /**
   * The content is made while the page is idle once the sheet shows, laid out at the open
   * height, and kept when the drawer closes; the drawer then stands at its full height, moved
   * down below the sheet's edge but for its handle, and opening only slides it up (closed, the
   * content is out of the focus order and of the accessibility tree). For a content too costly
   * to make and paint in the frames of the opening (a document's line table and its sidebar).
   */
  mountAhead?: boolean;
  children?: ReactNode;
}
