export type { CheckTreeNode } from '../../../core/types/sheets';

/** The key of the null category in node ids and in the display state. */
export const NULL_CATEGORY_KEY = 'all';
/** The choice that means the null category in the pickers. */
export const ALL_CATEGORIES_OPTION = '__all-categories__';

export const categoryKeyOf = (categoryId: string | null | undefined) => (categoryId ? categoryId : NULL_CATEGORY_KEY);
export const categoryNodeId = (scopeId: string, categoryId: string | null | undefined) => `${scopeId}|${categoryKeyOf(categoryId)}`;
/** The category a picker's choice means. */
export const categoryOfOption = (value: string) => (value === ALL_CATEGORIES_OPTION ? null : value);
