import { afterEach, describe, expect, it, vi } from 'vitest';
import { exportJsonFile } from './exportJsonFile';
import { saveTextFile } from './saveTextFile';
import { writeTextFile } from './writeTextFile';

/** The desktop shell's bridge, answering the save dialog with `chosen`. */
function desktop(chosen: string | null) {
  const invoke = vi.fn(async (cmd: string, _args?: Record<string, unknown>) => (cmd === 'dialog|save' ? chosen : null));
  vi.stubGlobal('window', { __VORLANE__: { label: 'main', invoke, listen: vi.fn(), emit: vi.fn(), emitTo: vi.fn() } });
  return invoke;
}

/** A plain browser: the download link that was clicked and the blob behind it. */
function browser() {
  const clicked: { href: string; download: string }[] = [];
  const blobs = new Map<string, Blob>();
  vi.stubGlobal('window', {});
  vi.stubGlobal('document', {
    createElement: () => {
      const link = { href: '', download: '', style: {}, click: () => clicked.push({ href: link.href, download: link.download }), remove() {} };
      return link;
    },
    body: { append() {} },
  });
  vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
    const url = `blob:test/${blobs.size}`;
    blobs.set(url, blob as Blob);
    return url;
  });
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => undefined);
  return { clicked, blobs };
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('saving files', () => {
  it('inside the desktop shell asks the save dialog, then writes at the chosen path', async () => {
    const invoke = desktop('/home/claire/export.csv');
    await expect(saveTextFile('export.csv', 'a;b', { extension: 'csv' })).resolves.toBe(true);
    expect(invoke.mock.calls).toEqual([
      ['dialog|save', { options: { defaultPath: 'export.csv', filters: [{ name: 'CSV', extensions: ['csv'] }] } }],
      ['fs|write_text_file', { path: '/home/claire/export.csv', contents: 'a;b' }],
    ]);
  });

  it('a cancelled dialog writes nothing and answers false', async () => {
    const invoke = desktop(null);
    await expect(saveTextFile('notes.txt', 'x')).resolves.toBe(false);
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke.mock.calls[0]![1]).toEqual({ options: { defaultPath: 'notes.txt', filters: [{ name: 'TXT', extensions: ['txt'] }] } });
  });

  it('a refused write reaches the caller', async () => {
    const invoke = desktop('/tmp/x.json');
    invoke.mockImplementation(async (cmd: string) => {
      if (cmd === 'dialog|save') return '/tmp/x.json';
      throw 'Écriture refusée';
    });
    await expect(exportJsonFile('x.json', {})).rejects.toBe('Écriture refusée');
  });

  it('in a plain browser downloads a blob of the text under the suggested name', async () => {
    const { clicked, blobs } = browser();
    await expect(exportJsonFile('vorlane2-config-2026-12-16.json', { a: [1] })).resolves.toBe(true);
    expect(clicked).toEqual([{ href: 'blob:test/0', download: 'vorlane2-config-2026-12-16.json' }]);
    const blob = blobs.get('blob:test/0')!;
    expect(blob.type).toBe('application/json');
    expect(await blob.text()).toBe('{\n  "a": [\n    1\n  ]\n}');
  });

  it.each([
    ['a plain path', '/home/claire/a.txt', '/home/claire/a.txt'],
    ['a file address', 'file:///home/claire/mes%20exports/a.txt', '/home/claire/mes exports/a.txt'],
    ['a Windows file address', 'file:///C:/Users/claire/a.txt', 'C:/Users/claire/a.txt'],
  ])('writeTextFile takes %s', async (_name, given, written) => {
    const invoke = desktop(null);
    await writeTextFile(given, 'é');
    expect(invoke).toHaveBeenCalledWith('fs|write_text_file', { path: written, contents: 'é' });
  });

  it('writeTextFile refuses an address that is not a file address, before asking the shell', async () => {
    const invoke = desktop(null);
    await expect(writeTextFile('https://example.test/a.txt', 'x')).rejects.toThrow('Must be a file URL.');
    expect(invoke).not.toHaveBeenCalled();
  });
});
