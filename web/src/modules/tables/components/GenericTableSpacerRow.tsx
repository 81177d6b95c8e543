/** The empty row standing for the rows above or below the rendered ones; none for no height. */
export function GenericTableSpacerRow({ height, spanCount }: { height: number; spanCount: number }) {
  if (height <= 0) return null;
  return (
    <tr aria-hidden="true">
      <td colSpan={spanCount} style={{ height, padding: 0, border: 'none' }} />
    </tr>
  );
}
