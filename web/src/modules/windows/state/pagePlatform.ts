import { browserWindowPlatform } from './WindowPlatform';

/** The browser (and desktop shell) under this page, shared by its window machinery. */
export const pagePlatform = browserWindowPlatform();
