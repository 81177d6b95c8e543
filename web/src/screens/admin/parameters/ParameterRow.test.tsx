// A row drawn in the place of another (the search's results keep their elements from one
// text to the next) is that row: a control with state of its own (a masked field's entry
// not yet written) is made again, never shown or written for the row now there.
import '../../../kit/testing/withDom';
import { act } from 'react';
import { beforeAll, describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import type { EntityRecord } from '../../../core/coreTypes';
import { documentRoot } from '../../../kit/testing/documentRoot';
import { initKitTexts } from '../../../kit/testing/initKitTexts';
import type { ParameterDescriptor } from '../adminCatalogues';
import { ParameterRow, type ParameterRowContext } from './ParameterRow';

useNodeCore([]);
beforeAll(() => initKitTexts());

const tree = documentRoot();

const secret = (name: string): ParameterDescriptor => ({ name, section: 'general', subsection: 'general', control: 'text', secret: true });
const records = new Map<string, EntityRecord>([
  ['smtpPassword', { Id: 'p1', Name: 'smtpPassword', Value: 'ancien', Type: 'nvarchar' }],
  ['ftpPassword', { Id: 'p2', Name: 'ftpPassword', Value: 'distant', Type: 'nvarchar' }],
]);
const ctx: ParameterRowContext = { records, modifiedIds: new Set(), label: (r) => r.name, version: 0, userVersion: 0, plain: true };

describe('a row drawn where another was', () => {
  it('shows its own value in a masked field, not the entry typed in the former row', () => {
    const view = tree.render(<ParameterRow row={secret('smtpPassword')} ctx={ctx} />);
    const field = view.querySelector<HTMLInputElement>('input[type=password]')!;
    expect(field.value).toBe('ancien');
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(field, 'brouillon');
      field.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(view.querySelector<HTMLInputElement>('input[type=password]')!.value).toBe('brouillon');
    tree.render(<ParameterRow row={secret('ftpPassword')} ctx={ctx} />);
    expect(view.querySelector<HTMLInputElement>('input[type=password]')!.value).toBe('distant');
  });
});
