/** Whole percent of the download; 0 while the size is unknown. */
export const downloadPercent = (downloaded: number, total: number) => (total > 0 ? Math.round((downloaded / total) * 100) : 0);
