import type { ReactNode } from 'react';
import type { GenericTableBodyProps } from './GenericTableBodyProps';
import { GenericTableSpacerRow } from './GenericTableSpacerRow';

/**
 * The element every table body is drawn in: the delegated mouse handlers, the mode and lock
 * attributes, and the spacers before and after the rows of the virtual window.
 */
export function TableBodyFrame({ body, children }: { body: GenericTableBodyProps; children: ReactNode }) {
  const { handlers } = body;
  return (
    <tbody
      data-mode={body.mode}
      data-show-locks={body.showLocks ? 'true' : undefined}
      onClick={handlers.onClick}
      onDoubleClick={handlers.onDoubleClick}
      onAuxClick={handlers.onAuxClick}
      onMouseDown={handlers.onMouseDown}
      onMouseOver={handlers.onMouseOver}
    >
      <GenericTableSpacerRow height={body.paddingTop} spanCount={body.spanCount} />
      {children}
      <GenericTableSpacerRow height={body.paddingBottom} spanCount={body.spanCount} />
    </tbody>
  );
}
