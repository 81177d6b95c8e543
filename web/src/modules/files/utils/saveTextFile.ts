import { isDesktopApp } from '../../../utils/isDesktopApp';
import { writeTextFile } from './writeTextFile';

export interface SaveTextFileOptions {
  mimeType?: string;
  extension?: string;
  /** The name of the dialog's file type (the extension in upper case by default). */
  filterName?: string;
}

function download(fileName: string, text: string, mimeType: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: mimeType }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.append(link);
  link.click();
  link.remove();
  // The browser reads the blob once the download has started.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

/**
 * Saves a text file for the user: the save dialog then the write inside the desktop shell,
 * a download in a plain browser. Answers false when the user cancelled the dialog.
 */
export async function saveTextFile(suggestedName: string, text: string, options: SaveTextFileOptions = {}): Promise<boolean> {
  const mimeType = options.mimeType ?? 'text/plain';
  const extension = options.extension ?? 'txt';
  const filterName = options.filterName ?? extension.toUpperCase();
  if (!isDesktopApp()) {
    download(suggestedName, text, mimeType);
    return true;
  }
  const chosen = await window.__VORLANE__!.invoke('dialog|save', {
    options: { defaultPath: suggestedName, filters: [{ name: filterName, extensions: [extension] }] },
  });
  if (typeof chosen !== 'string' || chosen === '') return false;
  await writeTextFile(chosen, text);
  return true;
}
