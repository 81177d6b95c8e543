import type { PreviewSettings } from './PreviewSettings';

/** The settings every report template hands the preview. */
export const DEFAULT_REPORT_STYLE: PreviewSettings = {
  primaryColor: '#475569',
  blockBgColor: '#f1f5f9',
  fontFamily: 'Manrope',
  fontSize: 10,
};
