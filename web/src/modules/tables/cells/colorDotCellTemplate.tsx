import type { CellTemplate } from './CellTemplate';
import { colorIntToHex } from './colorIntToHex';

/** The stored RGB integer as a 16 px dot, centred (0 is black). */
export const colorDotCellTemplate: CellTemplate = (value) => {
  if (value === null || value === undefined) return null;
  const colour = colorIntToHex(value) ?? '#000000';
  return (
    <span className="flex items-center justify-center">
      <span
        data-color={colour}
        className="inline-block size-4 rounded-full border border-base-content/20"
        style={{ backgroundColor: colour }}
      />
    </span>
  );
};
