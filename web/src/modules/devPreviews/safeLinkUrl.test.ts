// The composer's "Lien" keeps only addresses that open a page or a mail.
import { describe, expect, it } from 'vitest';
import { safeLinkUrl } from './safeLinkUrl';

describe('a link typed in the composer', () => {
  it.each([
    ['https://example.org/devis?id=17', 'https://example.org/devis?id=17'],
    ['  http://intranet.local/  ', 'http://intranet.local/'],
    ['mailto:lea@example.org', 'mailto:lea@example.org'],
    ['javascript:alert(1)', null],
    ['JavaScript:alert(1)', null],
    ['data:text/html,<script>alert(1)</script>', null],
    ['file:///etc/passwd', null],
    ['example.org', null],
    ['', null],
  ])('%s → %s', (typed, kept) => {
    expect(safeLinkUrl(typed)).toBe(kept);
  });
});
