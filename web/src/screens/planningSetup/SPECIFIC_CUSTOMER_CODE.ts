/** The value of the company parameter `specific` that turns on one customer's own behaviour. */
export const SPECIFIC_CUSTOMER_CODE = 'TRELM47';
