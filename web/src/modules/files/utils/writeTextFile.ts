// Writing a text file through the desktop shell. The shell writes only a path that its own
// save dialog returned in this session, so the page always asks through `saveTextFile`.

const ADDRESS = /^[a-z][a-z0-9+.-]+:\/\//i;

/** The file-system path of a plain path or of a file address; any other address is refused. */
function toFilePath(path: string): string {
  if (!ADDRESS.test(path)) return path;
  const url = new URL(path);
  if (url.protocol !== 'file:') throw new Error('Must be a file URL.');
  const decoded = decodeURIComponent(url.pathname);
  // "file:///C:/x" names "C:/x" on Windows.
  return /^\/[a-z]:\//i.test(decoded) ? decoded.slice(1) : decoded;
}

/** Writes the text as UTF-8 at the path (desktop shell only). */
export async function writeTextFile(path: string, text: string): Promise<void> {
  const file = toFilePath(path);
  const bridge = typeof window === 'undefined' ? undefined : window.__VORLANE__;
  if (!bridge) throw new Error("L'écriture de fichiers n'est possible que dans l'application de bureau");
  await bridge.invoke('fs|write_text_file', { path: file, contents: text });
}
