/**
 * Rows a line table renders ahead of a short scroll beyond its overscan: 1, where lists
 * render 2. A line table's rows then change every second one-row step, two at a time, rather
 * than every third, three at a time: each change pays the table's layout, paint and
 * layerization once whatever the rows, but a line row costs so much to make (its tree cell,
 * its many columns) that three of them took the frame over 16.7 ms of work where two mostly
 * do not (a quotation of 1,000 open lines scrolled a row a frame: 179 of 2,610 frames over
 * against 316 of 2,535).
 */
export const LINE_TABLE_ROW_LEAD = 1;
