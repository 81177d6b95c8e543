/** Entity lists and server-scoped tables load pages of 50 records. */
export const LIST_PAGE_SIZE = 50;
