import { useFormField } from '../form/useFormField';
import { useInterfaceTranslation } from '../hooks/useInterfaceTranslation';
import { SmartCombobox, type SmartComboboxProps } from './SmartCombobox';
import { useAgencyChoice } from './useAgencyChoice';

type Props = Omit<SmartComboboxProps, 'storeName'> & {
  /** The record's client field: once a client is chosen, an empty agency says why it is to choose. */
  clientField?: string;
};

const blank = (value: unknown) => value === null || value === undefined || value === '';

/**
 * The agency of a record, read-only unless the signed-in user has more than one to choose from.
 * A user of several companies chooses the company of a new document for a client himself (the
 * client's own one is kept when it was already chosen): the empty field says so.
 */
export function AgencyCombobox({ clientField, ...props }: Props) {
  const canChoose = useAgencyChoice();
  const { t } = useInterfaceTranslation('controls');
  const client = useFormField(clientField).value;
  const agency = useFormField(props.field).value;
  const toChoose = canChoose && clientField !== undefined && !blank(client) && blank(agency) && props.readOnly !== true;
  const field = (
    <SmartCombobox
      {...props}
      storeName="agency"
      readOnly={props.readOnly === true || !canChoose}
      placeholder={toChoose ? t('agency.toChoose') : props.placeholder}
    />
  );
  // The whole reason on hover, where a narrow field cuts its placeholder; a box of no layout
  // of its own, so that the field stays its grid's cell.
  return toChoose ? (
    <div className="contents" title={t('agency.toChoose')} data-agency-to-choose>
      {field}
    </div>
  ) : (
    field
  );
}
