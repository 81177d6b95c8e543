// The core's operations that the collectiveContracts screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  canGenerateInterventionCapacitySlots,
  clientLabelFromStores,
  computeContractEndDate,
  currentPriceListLinePrices,
  executeCommandRule,
  findTargetCampaign,
  getFieldLabel,
  isPriceListImportPayloadValid,
  isValidContractDuration,
  keepSupportTechnicians,
  readJoinedChoices,
  refusedDeadlinesWarning,
  reviewArticleOptions,
  sumMoney,
  writeJoinedChoices,
} from '../../core/ops.generated';
