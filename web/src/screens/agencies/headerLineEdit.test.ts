import { describe, expect, it } from 'vitest';
import { headerLineEdit } from './headerLineEdit';

describe('headerLineEdit', () => {
  it.each([
    ['a new format keeps one upper-case letter', null, 'HeaderFormat', 'ab', { kind: 'create', value: 'A' }],
    ['blank typed in an empty row makes nothing', null, 'HeaderText', '   ', { kind: 'none' }],
    ['a text is kept as typed', { HeaderFormat: 'B', HeaderText: 'x' }, 'HeaderText', ' Siège ', { kind: 'update', value: ' Siège ' }],
    ['clearing the text of a line without format deletes it', { HeaderFormat: null, HeaderText: 'x' }, 'HeaderText', '', { kind: 'delete' }],
    ['clearing the format of a line with text keeps it', { HeaderFormat: 'C', HeaderText: 'x' }, 'HeaderFormat', null, { kind: 'update', value: null }],
    ['the same format again changes nothing', { HeaderFormat: 'C', HeaderText: 'x' }, 'HeaderFormat', 'c', { kind: 'none' }],
  ] as const)('%s', (_name, line, field, typed, expected) => {
    expect(headerLineEdit(line as Record<string, unknown> | null, field, typed)).toEqual(expected);
  });
});
