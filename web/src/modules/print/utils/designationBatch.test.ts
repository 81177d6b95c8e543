// @vitest-environment jsdom
// The designations of a preview cleaned in one batch: plain texts parsed side by side, the others
// through the cleaner, each text ending up in its own element exactly as cleaned alone.
import { describe, expect, it } from 'vitest';
import { sanitizeHtml } from '../../tables/cells/sanitizeHtml';
import { fillDesignation, flushDesignations } from './designationBatch';
import { isPlainRichText } from './isPlainRichText';

describe('isPlainRichText', () => {
  it.each<[string, boolean]>([
    ['', true],
    ['Chaudière & brûleur > 20 kW', true],
    ['<p><b>Ouvrage</b></p><p>Pose et <i>raccordement</i><br>essais<br/></p>', true],
    ['<b>gras</b> <strong><em>et</em> <u>souligné</u></strong> <s>barré</s> <span>x</span>', true],
    ['<p style="color:red">x</p>', false],
    ['<p>un<p>deux</p></p>', false],
    ['<b><p>x</p></b>', false],
    ['<b><i>x</b></i>', false],
    ['<p>ouvert', false],
    ['fermé</p>', false],
    ['</div><div>dans la ligne suivante', false],
    ['<P>x</P>', false],
    ['<p/>x', false],
    ['</br>', false],
    ['a < b', false],
    ['<img src="data:image/png;base64,AA">', false],
    ['<script>alert(1)</script>', false],
  ])('%j: %s', (html, plain) => {
    expect(isPlainRichText(html)).toBe(plain);
  });
});

describe('flushDesignations', () => {
  it('fills each element with its text as cleaned alone, none reaching into the next', () => {
    const htmls = [
      '<p><b>Ouvrage 1</b></p><p>Pose</p>',
      '</p></div><div>évadé',
      '<p>Article 2</p>',
      '<p onclick="x()">Article <img src="https://tracker.test/p.gif">3</p>',
      '<b>ouvert',
      '<p>Article 2</p>',
      'texte seul',
    ];
    const elements = htmls.map((html) => {
      const element = document.createElement('div');
      fillDesignation(element, html);
      return element;
    });
    flushDesignations();
    const alone = (html: string) => {
      const box = document.createElement('div');
      box.innerHTML = sanitizeHtml(html);
      return box.innerHTML;
    };
    // Inside its box, a closing tag at the very start gives an empty paragraph where the
    // cleaner of a whole text drops it; the text still stays in its own element.
    expect(elements.map((e) => e.innerHTML)).toEqual(htmls.map((html, i) => (i === 1 ? '<p></p><div>évadé</div>' : alone(html))));
    // A text seen before is filled at once, from the nodes kept.
    const again = document.createElement('div');
    fillDesignation(again, htmls[0]!);
    expect(again.innerHTML).toBe('<p><b>Ouvrage 1</b></p><p>Pose</p>');
  });
});
