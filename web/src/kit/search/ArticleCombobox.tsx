import { useRef } from 'react';
import { useFormField } from '../form/useFormField';
import { preloadCompositeComponents } from './preloadCompositeComponents';
import { SmartCombobox, type SmartComboboxProps } from './SmartCombobox';

const SEARCH_FIELDS = ['Reference', 'Label'];
const COMPONENTS_NOT_LOADED = '[ouvrageComponentsLoader] composants non chargés, saisie poursuivie sans éclatement.';

/**
 * The article of a line: a composite article's components are loaded before its id is
 * written, so the line can be expanded at once; of quick successive choices only the latest
 * is written.
 */
export function ArticleCombobox(props: Omit<SmartComboboxProps, 'storeName'>) {
  const state = useFormField(props.field);
  const write = props.onChange ?? (state.connected ? state.onChange : undefined);
  const value = props.value !== undefined ? props.value : state.connected ? state.value : undefined;
  const latest = useRef(0);
  const onChange = (chosen: unknown) => {
    const ticket = ++latest.current;
    if (chosen === null || chosen === undefined || chosen === '') {
      write?.(null);
      return;
    }
    void preloadCompositeComponents([String(chosen)])
      .catch(() => false)
      .then((loaded) => {
        if (!loaded) console.warn(COMPONENTS_NOT_LOADED);
        if (ticket === latest.current) write?.(chosen);
      });
  };
  return <SmartCombobox searchFields={SEARCH_FIELDS} {...props} storeName="article" value={value} onChange={onChange} />;
}
