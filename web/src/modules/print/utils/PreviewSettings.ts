/** The look a template gives the preview: its two colours, its font and its size in points. */
export interface PreviewSettings {
  primaryColor: string;
  blockBgColor: string;
  fontFamily: string;
  fontSize: number;
}
