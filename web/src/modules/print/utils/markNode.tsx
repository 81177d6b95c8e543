import { cloneElement, Fragment, isValidElement, type ReactNode } from 'react';

/**
 * The node carrying a measuring mark: a single element takes it as an extra property (the print
 * blocks hand it to their root, the table heads and rows to their head or row element); anything
 * else is wrapped in a box that bears it and holds its children's margins.
 */
export function markNode(node: ReactNode, attribute: string, value: string, key?: string): ReactNode {
  if (isValidElement(node) && node.type !== Fragment) return cloneElement(node, { [attribute]: value, key } as Record<string, unknown>);
  return (
    <div key={key} className="pp-mark" {...{ [attribute]: value }}>
      {node}
    </div>
  );
}
