/**
 * Rows a line table draws beyond each end of its scrolled view: half what lists draw. A line
 * row is a tree cell, an icon, a grip and many columns, and every frame that adds rows paints
 * all the drawn rows again, so fewer of them make those frames cheaper; 6 rows (216 px) still
 * hold a fast wheel that the compositor scrolls ahead of the page.
 */
export const LINE_TABLE_ROW_OVERSCAN = 6;
