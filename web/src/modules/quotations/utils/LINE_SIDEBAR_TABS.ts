/** The tabs of the lines sidebar: the two libraries and the editor of the selected line. */
export const LINE_SIDEBAR_TABS = Object.freeze({ ARTICLES: 'articles', COMMENTS: 'comments', LINE: 'line' } as const);
export type LineSidebarTab = (typeof LINE_SIDEBAR_TABS)[keyof typeof LINE_SIDEBAR_TABS];
