import type { KeyboardEvent } from 'react';

/** The props of a focusable card that acts on a click, Enter or Space. */
export function clickableCard(title: string, act: () => void) {
  return {
    role: 'button' as const,
    tabIndex: 0,
    title,
    onClick: act,
    onKeyDown: (event: KeyboardEvent) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        act();
      }
    },
  };
}
