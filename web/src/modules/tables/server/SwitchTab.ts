import type { ReactNode } from 'react';

/** One tab of a switch-table group: its label and what it shows for the group's scope. */
export interface SwitchTab<Scope = unknown> {
  id: string;
  label: string;
  render: (scope: Scope) => ReactNode;
}
