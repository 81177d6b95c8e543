// Blockquotes that open with a sign become callouts: 🚧 or ⚠ a warning, 💡 or ℹ a piece of
// information, ✅ or ✔ a success; any other is a plain callout.
const BLOCKQUOTE = /<blockquote>([\s\S]*?)<\/blockquote>/g;
const LOOKED_AT = 80;

function calloutClass(inner: string): string {
  const start = Array.from(inner).slice(0, LOOKED_AT).join('');
  if (/⚠|🚧/u.test(start)) return 'callout callout-warning';
  if (/💡|ℹ/u.test(start)) return 'callout callout-info';
  if (/✅|✔/u.test(start)) return 'callout callout-success';
  return 'callout';
}

export function decorateCallouts(html: string): string {
  return html.replace(BLOCKQUOTE, (_, inner: string) => `<blockquote class="${calloutClass(inner)}">${inner}</blockquote>`);
}
