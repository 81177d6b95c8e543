// @vitest-environment happy-dom
import { beforeAll, describe, expect, it } from 'vitest';
import { act } from 'react';
import { initKitTexts } from '../testing/initKitTexts';
import { notify } from './notify';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

beforeAll(() => initKitTexts());

function layers(): HTMLElement[] {
  return [...document.body.children].filter(
    (e): e is HTMLElement => e instanceof HTMLElement && e.classList.contains('fixed') && e.classList.contains('inset-0'),
  );
}
function button(layer: Element, text: string): HTMLButtonElement {
  const found = [...layer.querySelectorAll('button')].find((b) => b.textContent === text);
  if (!found) throw new Error(`no button "${text}"`);
  return found;
}
async function click(element: Element) {
  await act(async () => {
    (element as HTMLElement).click();
  });
}

describe('message boxes', () => {
  it.each([
    ['error', undefined, 'Erreur', 'text-error'],
    ['warning', undefined, 'Attention', 'text-warning'],
    ['info', undefined, 'Information', 'text-info'],
    ['success', 'Client enregistré', 'Client enregistré', 'text-base-content'],
  ] as const)('%s box: title %s shows %s', async (kind, title, shown, colour) => {
    await act(async () => notify[kind]('Ligne 1\nLigne 2', title));
    const [layer] = layers();
    expect(layer!.querySelector('h3')!.textContent).toBe(shown);
    expect(layer!.querySelector('h3')!.className).toContain(colour);
    const message = layer!.querySelector('[data-dialog-message]')!;
    expect(message.textContent).toBe('Ligne 1\nLigne 2');
    expect(message.className).toContain('whitespace-pre-line');
    await click(button(layer!, 'OK'));
    expect(layers()).toHaveLength(0);
  });

  it('stacks independent boxes, each a direct child of the body, closed by OK or the backdrop', async () => {
    await act(async () => {
      notify.error('premier');
      notify.info('second');
    });
    const open = layers();
    expect(open.map((l) => l.querySelector('[data-dialog-message]')!.textContent)).toEqual(['premier', 'second']);
    await click(open[1]!.querySelector('[data-dialog-backdrop]')!);
    expect(layers().map((l) => l.querySelector('[data-dialog-message]')!.textContent)).toEqual(['premier']);
    await click(button(layers()[0]!, 'OK'));
    expect(layers()).toHaveLength(0);
  });
});

describe('confirm', () => {
  it.each([
    ['Confirmer', true],
    ['Annuler', false],
    ['backdrop', false],
  ])('%s resolves %s and closes the box', async (what, expected) => {
    let answer: Promise<boolean> | undefined;
    await act(async () => {
      answer = notify.confirm('Supprimer ?');
    });
    const [layer] = layers();
    expect(layer!.querySelector('h3')!.textContent).toBe('Confirmation');
    await click(what === 'backdrop' ? layer!.querySelector('[data-dialog-backdrop]')! : button(layer!, what));
    await expect(answer).resolves.toBe(expected);
    expect(layers()).toHaveLength(0);
  });

  it('takes its title and button labels from the options', async () => {
    let answer: Promise<boolean> | undefined;
    await act(async () => {
      answer = notify.confirm('?', { title: 'Clôturer', confirmLabel: 'Oui', cancelLabel: 'Non' });
    });
    const [layer] = layers();
    expect(layer!.querySelector('h3')!.textContent).toBe('Clôturer');
    await click(button(layer!, 'Oui'));
    await expect(answer).resolves.toBe(true);
  });
});

describe('confirmSaveDiscard', () => {
  it('lists the non-empty summary lists with their counts and the errors, and cannot save when told so', async () => {
    let answer: Promise<string> | undefined;
    await act(async () => {
      answer = notify.confirmSaveDiscard('Modifications en cours', {
        summary: { created: ['Devis D-1'], modified: ['Client A', 'Client B'], deleted: [] },
        errors: ['Le champ Nom est obligatoire'],
        canSave: false,
      });
    });
    const [layer] = layers();
    expect(layer!.querySelector('h3')!.textContent).toBe('Sauvegarde');
    const headings = [...layer!.querySelectorAll('[data-summary-list] > div')].map((d) => d.textContent);
    expect(headings).toEqual(['Créations (1)', 'Modifications (2)', 'Erreurs de validation (1)']);
    expect(button(layer!, 'Enregistrer').disabled).toBe(true);
    await click(button(layer!, 'Ne pas enregistrer'));
    await expect(answer).resolves.toBe('discard');
  });

  it.each([
    ['Enregistrer', 'save'],
    ['Annuler', 'cancel'],
    ['backdrop', 'cancel'],
  ])('%s answers %s', async (what, expected) => {
    let answer: Promise<string> | undefined;
    await act(async () => {
      answer = notify.confirmSaveDiscard('?');
    });
    const [layer] = layers();
    await click(what === 'backdrop' ? layer!.querySelector('[data-dialog-backdrop]')! : button(layer!, what));
    await expect(answer).resolves.toBe(expected);
    expect(layers()).toHaveLength(0);
  });
});
