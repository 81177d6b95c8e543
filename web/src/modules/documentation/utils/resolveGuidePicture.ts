// A picture a guide page names by a path relative to the page's own file ("images/x.png",
// "../1 - Premiers pas/images/y.png"), found among the pictures compiled into the page.

/** The full path of `src` read from the file at `pagePath`, or nothing for an address or a path leaving the root. */
export function guidePicturePath(pagePath: string, src: string): string | undefined {
  if (src === '' || /^[a-z][a-z0-9+.-]*:|^\/\//i.test(src) || src.startsWith('/')) return undefined;
  const segments = pagePath.split('/').slice(0, -1);
  for (const part of decodeURI(src).split('/')) {
    if (part === '' || part === '.') continue;
    if (part === '..') {
      if (segments.length <= 1) return undefined;
      segments.pop();
    } else segments.push(part);
  }
  return segments.join('/');
}

/** The address the page shows the picture from, or nothing when it is not compiled in. */
export function resolveGuidePicture(pictures: Readonly<Record<string, string>>, pagePath: string, src: string): string | undefined {
  const full = guidePicturePath(pagePath, src);
  return full === undefined ? undefined : pictures[full];
}
