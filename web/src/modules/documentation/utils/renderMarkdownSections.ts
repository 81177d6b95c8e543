// A markdown document as the documentation pages show it: a hero (what comes before the
// first level-2 heading), one titled section per level-2 heading with its kind badge, and the
// covered period as a footer; sanitised, with the table of contents of the sections. An image
// shows only when the caller finds its picture among those compiled into the page; else its
// text shows in its place, so that nothing is ever loaded from elsewhere.
import { type Links, Marked, type Token, type Tokens, type TokensList } from 'marked';
import { decorateCallouts } from './decorateCallouts';
import { escapeMarkdownText } from './escapeMarkdownText';
import { parseSectionHeading, type SectionVariant } from './parseSectionHeading';
import { sanitizeMarkdownHtml } from './sanitizeMarkdownHtml';

export interface TocEntry {
  id: string;
  title: string;
  variant: SectionVariant;
}

export interface MarkdownSections {
  html: string;
  toc: TocEntry[];
}

/** The address a document's image is shown from, or nothing when its picture is not in the page. */
export type PictureResolver = (src: string) => string | undefined;

const attribute = (text: string) => escapeMarkdownText(text).replace(/"/g, '&quot;');

// Set for the one synchronous conversion under way: the resolver and the addresses it gave.
let converting: { resolve: PictureResolver; shown: Set<string> } | undefined;

// GitHub's dialect with single line breaks kept; a link shows its text only, since the
// documents' links name files of the documentation tree that a page cannot open.
const converter = new Marked({
  gfm: true,
  breaks: true,
  renderer: {
    link(token: Tokens.Link) {
      return this.parser.parseInline(token.tokens);
    },
    image(token: Tokens.Image) {
      const url = converting?.resolve(token.href);
      if (url === undefined) return `<span class="doc-missing-picture">${escapeMarkdownText(token.text)}</span>`;
      converting!.shown.add(url);
      return `<img class="doc-picture" src="${attribute(url)}" alt="${attribute(token.text)}">`;
    },
  },
});

const PERIOD_PARAGRAPH = /^\s*période couverte/i;

/** Renders some of a document's tokens; its reference links go with them. */
function render(tokens: Token[], links: Links): string {
  const list: TokensList = Object.assign(tokens, { links });
  return converter.parser(list);
}

export function renderMarkdownSections(markdown: string, resolvePicture: PictureResolver = () => undefined): MarkdownSections {
  const shown = new Set<string>();
  converting = { resolve: resolvePicture, shown };
  try {
    return convert(markdown, shown);
  } finally {
    converting = undefined;
  }
}

function convert(markdown: string, shown: ReadonlySet<string>): MarkdownSections {
  const tokens = converter.lexer(markdown);
  const { links } = tokens;
  const hero: Token[] = [];
  const sections: { heading: string; body: Token[] }[] = [];
  let footer: string | undefined;
  for (const token of tokens) {
    if (token.type === 'hr') continue;
    if (token.type === 'paragraph' && PERIOD_PARAGRAPH.test((token as Tokens.Paragraph).text)) {
      footer = (token as Tokens.Paragraph).text.trim();
      continue;
    }
    if (token.type === 'heading' && (token as Tokens.Heading).depth === 2) {
      sections.push({ heading: (token as Tokens.Heading).text, body: [] });
      continue;
    }
    (sections.at(-1)?.body ?? hero).push(token);
  }
  if (sections.length === 0) return { html: sanitizeMarkdownHtml(decorateCallouts(render([...tokens], links)), shown), toc: [] };

  const toc: TocEntry[] = [];
  const parts: string[] = [];
  if (hero.some((token) => token.type !== 'space')) parts.push(`<div class="pn-hero">${decorateCallouts(render(hero, links))}</div>`);
  sections.forEach((section, index) => {
    const id = `pn-sec-${index}`;
    const { title, variant, badge } = parseSectionHeading(section.heading);
    toc.push({ id, title, variant });
    parts.push(
      `<div class="pn-section" id="${id}"><div class="pn-section-head"><h2>${escapeMarkdownText(title)}</h2>${badge}</div>` +
        `<div class="pn-section-body">${decorateCallouts(render(section.body, links))}</div></div>`,
    );
  });
  if (footer !== undefined) parts.push(`<div class="pn-footer">${escapeMarkdownText(footer)}</div>`);
  return { html: sanitizeMarkdownHtml(parts.join(''), shown), toc };
}
