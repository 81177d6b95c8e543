// The usual way to write a column: the factory's type and defaults, laid under the options.
import type { ColumnType } from '../../../generated/catalogues';
import { dateTimeCellTemplate } from '../cells/dateTimeCellTemplate';
import { percentCellTemplate } from '../cells/percentCellTemplate';
import type { ColumnDefinition } from './ColumnDefinition';

type Options = Partial<ColumnDefinition>;

function factory(type: ColumnType, defaults: Options = {}) {
  return (key: string, options: Options = {}): ColumnDefinition => ({ key, excluded: false, type, ...defaults, ...options });
}

/** The column factories; options always win, `type` and `excluded` included. */
export const columnFactories = {
  textCol: factory('text'),
  boolCol: factory('boolean', { align: 'center' }),
  numberCol: factory('number'),
  currencyCol: factory('currency', { align: 'right' }),
  percentCol: factory('number', { align: 'right', cellTemplate: percentCellTemplate }),
  dateCol: factory('date'),
  datetimeCol: factory('datetime', { width: 150, cellTemplate: dateTimeCellTemplate }),
  timeCol: factory('time', { editable: true, align: 'center' }),
  fkCol: factory('number', { align: 'left' }),
};
