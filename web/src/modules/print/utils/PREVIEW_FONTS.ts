// The fonts a print document embeds, each weight's WOFF2 file inlined in the page as a data URL
// (this module is reached only by the print road, so the page's first load does not carry them).
import inter400 from '@fontsource/inter/files/inter-latin-400-normal.woff2?inline';
import inter500 from '@fontsource/inter/files/inter-latin-500-normal.woff2?inline';
import inter600 from '@fontsource/inter/files/inter-latin-600-normal.woff2?inline';
import inter700 from '@fontsource/inter/files/inter-latin-700-normal.woff2?inline';
import roboto400 from '@fontsource/roboto/files/roboto-latin-400-normal.woff2?inline';
import roboto500 from '@fontsource/roboto/files/roboto-latin-500-normal.woff2?inline';
import roboto700 from '@fontsource/roboto/files/roboto-latin-700-normal.woff2?inline';
import openSans400 from '@fontsource/open-sans/files/open-sans-latin-400-normal.woff2?inline';
import openSans600 from '@fontsource/open-sans/files/open-sans-latin-600-normal.woff2?inline';
import openSans700 from '@fontsource/open-sans/files/open-sans-latin-700-normal.woff2?inline';
import montserrat400 from '@fontsource/montserrat/files/montserrat-latin-400-normal.woff2?inline';
import montserrat600 from '@fontsource/montserrat/files/montserrat-latin-600-normal.woff2?inline';
import montserrat700 from '@fontsource/montserrat/files/montserrat-latin-700-normal.woff2?inline';
import lora400 from '@fontsource/lora/files/lora-latin-400-normal.woff2?inline';
import lora600 from '@fontsource/lora/files/lora-latin-600-normal.woff2?inline';
import lora700 from '@fontsource/lora/files/lora-latin-700-normal.woff2?inline';
import merriweather400 from '@fontsource/merriweather/files/merriweather-latin-400-normal.woff2?inline';
import merriweather700 from '@fontsource/merriweather/files/merriweather-latin-700-normal.woff2?inline';
import type { PreviewFont } from './PreviewFont';

export const PREVIEW_FONTS: Record<string, PreviewFont> = {
  'Inter': { family: 'Inter', label: 'Inter (sans-serif moderne)', category: 'sans-serif', weights: [{ weight: 400, url: inter400 }, { weight: 500, url: inter500 }, { weight: 600, url: inter600 }, { weight: 700, url: inter700 }] },
  'Roboto': { family: 'Roboto', label: 'Roboto (sans-serif universelle)', category: 'sans-serif', weights: [{ weight: 400, url: roboto400 }, { weight: 500, url: roboto500 }, { weight: 700, url: roboto700 }] },
  'Open Sans': { family: 'Open Sans', label: 'Open Sans (sans-serif chaleureuse)', category: 'sans-serif', weights: [{ weight: 400, url: openSans400 }, { weight: 600, url: openSans600 }, { weight: 700, url: openSans700 }] },
  'Montserrat': { family: 'Montserrat', label: 'Montserrat (sans-serif géométrique)', category: 'sans-serif', weights: [{ weight: 400, url: montserrat400 }, { weight: 600, url: montserrat600 }, { weight: 700, url: montserrat700 }] },
  'Lora': { family: 'Lora', label: 'Lora (serif moderne)', category: 'serif', weights: [{ weight: 400, url: lora400 }, { weight: 600, url: lora600 }, { weight: 700, url: lora700 }] },
  'Merriweather': { family: 'Merriweather', label: 'Merriweather (serif lisible)', category: 'serif', weights: [{ weight: 400, url: merriweather400 }, { weight: 700, url: merriweather700 }] },
};
