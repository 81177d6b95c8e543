// @vitest-environment jsdom
// What the rich-text cleaner keeps of other users' HTML.
import { describe, expect, it } from 'vitest';
import { sanitizeHtml, sanitizeHtmlFragments } from './sanitizeHtml';

const PIXEL = 'data:image/png;base64,iVBORw0KGgo=';

const CASES: [string, string | null, string][] = [
    ['empty input', '', ''],
    ['no input', null, ''],
    ['a script and its content', '<p>a<script>alert(1)</script>b</p>', '<p>ab</p>'],
    ['event attributes', '<p onclick="x()" onmouseover="y()" class="c">t</p>', '<p class="c">t</p>'],
    ['other attributes', '<span id="i" title="t" data-x="1">t</span>', '<span>t</span>'],
    ['a link, keeping its text', '<p><a href="https://example.test">site</a> ici</p>', '<p>site ici</p>'],
    ['tags outside the list, keeping their text', '<p><font>f</font><iframe src="x"></iframe></p>', '<p>f</p>'],
    ['a table', '<table><tbody><tr><td>1</td></tr></tbody></table>', '<table><tbody><tr><td>1</td></tr></tbody></table>'],
    ['a plain style', '<span style="color: red; font-weight: bold">t</span>', '<span style="color: red; font-weight: bold">t</span>'],
    [
      'a style that fetches an address, keeping the rest',
      '<span style="color: red; background: url(https://tracker.test/p.gif)">t</span>',
      '<span style="color: red">t</span>',
    ],
    ['an escaped url', '<span style="background: u\\72 l(https://tracker.test/p.gif)">t</span>', '<span>t</span>'],
    ['an image set', '<div style="background-image: image-set(\'https://t.test/a.png\' 1x)">t</div>', '<div>t</div>'],
    ['an embedded image with its size', `<p><img src="${PIXEL}" width="20" height="10"></p>`, `<p><img src="${PIXEL}" width="20" height="10"></p>`],
    ['an image from elsewhere', '<p><img src="https://tracker.test/p.gif" width="1">x</p>', '<p>x</p>'],
    ['an image with an error handler', `<img src="${PIXEL}" onerror="x()">`, `<img src="${PIXEL}">`],
  ['a size on anything but an image', '<td width="5">1</td>', '1'],
  ['plain text', 'Tom & Jerry', 'Tom & Jerry'],
];

describe('sanitizeHtml', () => {
  it.each(CASES)('removes or keeps: %s', (_name, html, clean) => {
    expect(sanitizeHtml(html)).toBe(clean);
  });

  it('cleans a list of texts in one pass as it cleans each, none reaching into the next', () => {
    const serialised = (fragment: DocumentFragment | string) => {
      const box = document.createElement('div');
      if (typeof fragment === 'string') box.innerHTML = fragment;
      else box.append(fragment);
      return box.innerHTML;
    };
    const escaping = ['</div></div><img src="https://tracker.test/p.gif" onerror="x()"><p>', '<p>a', 'x</p>b<table><td>c'];
    const htmls = [...CASES.map((c) => c[1]), ...escaping];
    expect(sanitizeHtmlFragments(htmls).map(serialised)).toEqual(htmls.map((h) => serialised(sanitizeHtml(h))));
    expect(sanitizeHtmlFragments(escaping).map(serialised)).toEqual(['<p></p>', '<p>a</p>', 'x<p></p>b<table><tbody><tr><td>c</td></tr></tbody></table>']);
    expect(sanitizeHtmlFragments([])).toEqual([]);
  });
});
