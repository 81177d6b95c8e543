/** One kind of check the tree shows: its stores and the fields that place a check and link its values. */
export interface CheckTreeEntity {
  checkStore: 'typicalCheck' | 'interventionCheck';
  /** The field naming the check's scope: its family, or its intervention type. */
  scopeField: 'CheckFamilyId' | 'InterventionTypeId';
  valueStore: 'typicalCheckValue' | 'interventionCheckValue';
  /** The value's link to its check. */
  ownerField: 'TypicalCheckId' | 'InterventionCheckId';
}

export const TYPICAL_CHECK_TREE: CheckTreeEntity = Object.freeze({
  checkStore: 'typicalCheck',
  scopeField: 'CheckFamilyId',
  valueStore: 'typicalCheckValue',
  ownerField: 'TypicalCheckId',
});

export const INTERVENTION_CHECK_TREE: CheckTreeEntity = Object.freeze({
  checkStore: 'interventionCheck',
  scopeField: 'InterventionTypeId',
  valueStore: 'interventionCheckValue',
  ownerField: 'InterventionCheckId',
});
