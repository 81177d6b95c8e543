// The icons of record cards (add, star, grip, the line type's) as CSS images, the way line
// tables draw their type icons (TypeIconImages): each icon is drawn once, hidden, in its
// colour, and its markup becomes a background image every card shows. An inline SVG is a
// replaced element with its own paint properties: a side panel of cards beside a line table
// made every frame that added rows to the table composite its dozens of SVGs again. Outside
// a `CardIconImages`, and until the images are made, cards draw their inline icons.
import { GripVertical, type LucideIcon, type LucideProps, Plus, Star } from 'lucide-react';
import { createContext, forwardRef, type ReactElement, type ReactNode, useContext, useState } from 'react';
import { type TypeIconImages, TypeIconProbes } from '../lines/TypeIconImages';
import type { RowTypeStyle } from '../lines/HierarchyPolicy';
import { LINE_TYPE_STYLES } from './LINE_TYPE_STYLES';
import './cardIcons.css';

/** The star of a favourite: filled in its colour. */
const FilledStar = forwardRef<SVGSVGElement, LucideProps>(function FilledStar(props, ref) {
  return <Star ref={ref} {...props} fill="currentColor" />;
}) as LucideIcon;

/** Each card icon by name, with the colour it is drawn in (the colour an inline one takes on its card). */
export const CARD_ICONS: Readonly<Record<string, RowTypeStyle>> = Object.freeze({
  add: { Icon: Plus, colorClass: 'text-base-content' },
  star: { Icon: Star, colorClass: 'text-base-content' },
  starred: { Icon: FilledStar, colorClass: 'text-warning' },
  grip: { Icon: GripVertical, colorClass: 'text-base-content' },
  ...Object.fromEntries(Object.entries(LINE_TYPE_STYLES).map(([type, style]) => [`type-${type}`, { Icon: style.Icon, colorClass: style.colorClass }])),
});

/** The images of the card icons by name; null outside a `CardIconImages` or before they are made. */
export const CardIconImagesContext = createContext<TypeIconImages | null>(null);

/** Makes the card icons' images for the cards inside, again when the theme changes. */
export function CardIconImages({ children }: { children: ReactNode }) {
  const [images, setImages] = useState<TypeIconImages | null>(null);
  return (
    <CardIconImagesContext.Provider value={images}>
      <TypeIconProbes rowTypes={CARD_ICONS} onImages={setImages} />
      {children}
    </CardIconImagesContext.Provider>
  );
}

/** The icon `name` as its image, with the inline icon's classes; `inline` while there is none. */
export function CardIcon({ name, className, inline, ...data }: { name: string; className: string; inline: ReactElement } & Record<`data-${string}`, string>): ReactElement {
  const image = useContext(CardIconImagesContext)?.[name];
  if (image === undefined) return inline;
  return <span className={`card-icon ${className}`} style={{ backgroundImage: image }} aria-hidden data-card-icon={name} {...data} />;
}
