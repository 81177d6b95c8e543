/** A family the print documents can embed, with the file of each weight. */
export interface PreviewFont {
  family: string;
  label: string;
  category: 'sans-serif' | 'serif';
  weights: { weight: number; url: string }[];
}
