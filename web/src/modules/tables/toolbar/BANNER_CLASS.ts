/** The card both banners of a table are drawn in: one line that does not wrap. */
export const BANNER_CLASS =
  'mb-2 flex flex-nowrap items-center gap-2 rounded-box border border-base-300 bg-base-100 p-1.5 shadow-sm';
